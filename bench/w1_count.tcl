# W1: a counting loop to 1,000,000, at top level (as a script author writes it).
set i 0
while 1 {
    incr i
    if {$i == 1000000} break
}
puts $i
