#!/usr/bin/env bash
# Counts the instructions UnCompress executes per output byte over every chunk, with callgrind
# (an exact count, unaffected by the machine's load). Usage: count_decoder_instructions.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
exe=$build/bench/decode_all_chunks
out=$(mktemp -d)
bytes=$(valgrind --tool=callgrind --callgrind-out-file="$out/cg.out" "$exe" 20 2>/dev/null)
# Inclusive cost of UnCompress (the allocation inside it is counted too).
instr=$(callgrind_annotate --inclusive=yes "$out/cg.out" 2>/dev/null |
        grep -E 'UnCompress\(' | head -n 1 | awk '{gsub(",", "", $1); print $1}')
rm -rf "$out"
echo "bytes decoded:        $bytes"
echo "UnCompress instr:     $instr"
awk -v i="$instr" -v b="$bytes" 'BEGIN { printf "instructions per byte: %.2f\n", i / b }'
