/* W5: 250 searches, without regard to case, for a text that none of 20,000 items holds */
n = 0
do while lines('w5_items.txt') > 0
    n = n + 1
    item.n = linein('w5_items.txt')
end
found = ''
do s = 1 to 250
    do i = 1 to n
        if pos('XYZ', translate(item.i)) > 0 then do
            found = 1
            leave
        end
    end
end
say n'['found']'
