/* W2: 200,000 times append the counter, keep the last 200 characters, take the length, compare */
i = 0
t = ''
do until i > 199999
    i = i + 1
    t = t || i
    l = length(t)
    t = substr(t, max(1, l - 199))
end
say i length(t)
