#!/bin/sh
# Runs the window benchmarks at device pixel ratio 1 and 2, offscreen.
# Usage: bench/shell.sh [BUILD_DIR] [benchmark options...]
build=${1:-build}
[ $# -gt 0 ] && shift
for ratio in 1 2; do
    echo "== device pixel ratio $ratio"
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$ratio "$build/bench/bench_shell" "$@" || exit 1
done
