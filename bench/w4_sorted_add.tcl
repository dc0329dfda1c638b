# W4: 20,000 texts added one by one to a list kept sorted without regard to case (binary search,
# equal texts dropped); each text carries the next value of x := x * 75 mod 65537.
set l {}
set i 0
set x 1
while 1 {
    incr i
    set x [expr {$x * 75 % 65537}]
    set t item$x
    set p [lsearch -sorted -nocase -bisect $l $t]
    if {$p < 0 || ![string equal -nocase [lindex $l $p] $t]} {
        set l [linsert $l[set l {}] [expr {$p + 1}] $t]
    }
    if {$i == 20000} break
}
puts [llength $l]
