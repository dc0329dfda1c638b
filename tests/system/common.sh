# Shell functions the system test scripts share; sourced, not run.

# wait_for COMMAND ARGS...: runs the command until it succeeds, for at most ten seconds; fails
# when it never does.
wait_for() {
    for _ in $(seq 1 200); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# expect_text WHAT GOT EXPECTED: fails (through the test's own fail) unless GOT is EXPECTED.
expect_text() {
    local what=$1 got=$2 expected=$3
    [ "$got" == "$expected" ] ||
        fail "$what is:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"
}
