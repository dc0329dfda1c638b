# W2: 200,000 times append the counter, keep the last 200 characters, take the length, compare.
set i 0
set t ""
while 1 {
    incr i
    append t $i
    set l [string length $t]
    set t [string range $t [expr {$l - 200}] end]
    if {$i > 199999} break
}
puts "$i [string length $t]"
