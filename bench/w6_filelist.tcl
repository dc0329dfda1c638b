# W6: the regular files of a directory of 100,000 files.
puts [llength [glob -nocomplain -types f -directory files100k *]]
