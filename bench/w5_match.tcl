# W5: 250 searches, without regard to case, for a text that none of 20,000 items holds.
set f [open w5_items.txt]
set l [split [string trimright [read $f] \n] \n]
close $f
set n 0
while 1 {
    incr n
    set p [lsearch -nocase -glob $l *xyz*]
    if {$n == 250} break
}
puts "[llength $l]\[[expr {$p < 0 ? {} : 1}]\]"
