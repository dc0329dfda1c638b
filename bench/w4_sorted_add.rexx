/* W4: 20,000 texts added one by one to a stem kept sorted without regard to case (binary
   search, equal texts dropped, the items above moved up); x := x * 75 mod 65537 */
n = 0
x = 1
do i = 1 to 20000
    x = x * 75 // 65537
    t = 'item' || x
    u = translate(t)
    lo = 1
    hi = n
    do while lo <= hi
        mid = (lo + hi) % 2
        if translate(item.mid) << u then lo = mid + 1
        else hi = mid - 1
    end
    if lo <= n then if translate(item.lo) == u then iterate
    do k = n to lo by -1
        k1 = k + 1
        item.k1 = item.k
    end
    item.lo = t
    n = n + 1
end
say n
