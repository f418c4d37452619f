#!/usr/bin/env bash
# Runs each libFuzzer target for SECONDS (default 60), one after the other, at the lowest CPU
# priority, and prints the executions each reached. Needs clang with libFuzzer; builds the targets
# with AddressSanitizer and UBSan into build-fuzz/. New inputs go to build-fuzz/corpus-<target>,
# seeded from fuzz/corpus/<target>; a finding is written to build-fuzz/ as crash-* or leak-*.
#
#   bench/fuzz.sh [SECONDS] [TARGET...]     TARGET: uncompress, layout, settings
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(uncompress layout settings)

clangxx="$(command -v clang++ || command -v clang++-14 || true)"
if [ -z "$clangxx" ]; then
    echo "fuzz.sh: clang++ is needed for libFuzzer (apt-get install clang)" >&2
    exit 1
fi
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELMORA_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
nice -n 19 cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# A smaller quarantine than AddressSanitizer's 256 MB still holds every block freed during one
# input many times over; the larger one mostly cost page faults on fresh memory.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"

# Longest input per target. A layout input is a whole chunk's text: 1 KB already makes hundreds of
# lines in the narrow pane (the line table grows more than once), and longer inputs only made each
# run slower.
max_len() {
    case "$1" in
        layout) echo 1024 ;;
        *) echo 4096 ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus-$target"
    mkdir -p "$corpus"
    log="build-fuzz/fuzz-$target.log"
    echo "== $target: $seconds s"
    if ! (cd build-fuzz && nice -n 19 "./fuzz/fuzz_$target" -max_total_time="$seconds" \
            -max_len="$(max_len "$target")" -print_final_stats=1 \
            "corpus-$target" "../fuzz/corpus/$target") >"$log" 2>&1; then
        status=1
        echo "   FINDING: see $log"
    fi
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ *DONE" "$log" || tail -5 "$log"
done
exit $status
