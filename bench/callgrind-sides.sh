#!/bin/sh
# The instructions of each side of a benchmark's figures, counted by
# valgrind's callgrind: the benchmark run under callgrind with collection
# off but for the timed runs of either side, each dumped on its own under
# its side and its figure (bench::countedSpent in BenchSupport.h), the
# benchmark's children included. Prints, per figure, the median of the
# program's runs and of plain SQLite's runs (the yardstick's where the
# figure has one) and their ratio: the steady figure where times move with
# the machine's load.
#
#   bench/callgrind-sides.sh build/bench/bench_storage [its arguments]
#
# The benchmark's own lines are kept in the folder named on the last line.
set -e
[ $# -ge 1 ] || { echo "usage: $0 benchmark [arguments]" >&2; exit 2; }
out=$(mktemp -d)
if ! QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} valgrind --tool=callgrind --collect-atstart=no \
        --trace-children=yes --callgrind-out-file="$out/callgrind.%p" "$@" >"$out/stdout" 2>"$out/stderr"; then
    tail -n 20 "$out/stderr" >&2
    exit 1
fi
for f in "$out"/callgrind.*; do
    awk '/^desc: Trigger: Client Request: /{ sub(/^desc: Trigger: Client Request: /, ""); name = $0 }
         /^(summary|totals):/ { if (name != "") { print name "\t" $2; name = "" } }' "$f"
done | sort -t "$(printf '\t')" -k1,1 -k2,2n | awk -F '\t' '
    { n[$1]++; v[$1, n[$1]] = $2 }
    END {
        for (k in n) med[k] = v[k, int((n[k] + 1) / 2)]
        for (k in n) {
            if (k !~ /^program: /) continue
            what = substr(k, 10)
            paired = 0
            for (o in n) {
                if (o == k || substr(o, index(o, ":") + 2) != what) continue
                paired = 1
                printf "%-50s program %9.1f M   %s %9.1f M   ratio %5.2f   (%d and %d runs)\n", what, med[k] / 1e6,
                       substr(o, 1, index(o, ":") - 1), med[o] / 1e6, med[k] / med[o], n[k], n[o]
            }
            if (!paired) printf "%-50s program %9.1f M   (%d runs)\n", what, med[k] / 1e6, n[k]
        }
    }' | sort
echo "(the benchmark's output: $out/stdout)"
