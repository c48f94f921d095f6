# Sourced by the bench scripts: median_time CMD... prints the median wall
# time (s) of $runs runs of CMD, its output discarded; $work holds the list.
median_time() {
    i=0
    : > "$work/times"
    while [ $i -lt "$runs" ]; do
        t0=$(date +%s.%N)
        "$@" > /dev/null
        t1=$(date +%s.%N)
        echo "$t1 - $t0" | bc -l >> "$work/times"
        i=$((i + 1))
    done
    sort -n "$work/times" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
