/* W1: a counting loop to 1,000,000 */
i = 0
do until i = 1000000
    i = i + 1
end
say i
