#!/usr/bin/env bash
# Counts the instructions of each window benchmark's step with callgrind, at device pixel ratio 1
# and 2: only the timed steps are instrumented (all threads, Qt's workers included), and each
# benchmark run dumps its count with its iterations. Prints instructions per step, in millions
# (an exact count, unaffected by the machine's load).
# Usage: bench/count_shell_instructions.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
build=${1:-build}
[ $# -gt 0 ] && shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ratio in 1 2; do
    echo "== device pixel ratio $ratio"
    rm -f "$out"/cg.*
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$ratio \
        valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/cg.out" \
        "$build/bench/bench_shell" --benchmark_min_time=1 "$@" >/dev/null 2>&1
    # Each dump's trigger names the benchmark and its iterations; its totals line is the count.
    for file in $(ls -v "$out"/cg.out.*); do
        awk '/^desc: Trigger: Client Request: / { name = $5; iterations = $7 }
             /^totals: / && iterations { print name, iterations, $2; iterations = 0 }' "$file"
    done | awk '{ count[$1] += $3; steps[$1] += $2; if (!($1 in order)) order[$1] = ++n; names[order[$1]] = $1 }
        END { for (i = 1; i <= n; i++) printf "%-32s %8.2f M instructions per step\n", names[i], count[names[i]] / steps[names[i]] / 1e6 }'
done
