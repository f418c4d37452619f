#!/bin/sh
# Start-up to first paint: the reader (ended after its main window's first paint) against a bare Qt
# window of the same size, run in turn by farm-bench, which prints wall and cpu seconds and peak
# memory for both and their ratio pair by pair (quote the medians).
# Usage: bench/cold_start.sh [BUILD_DIR] [RUNS]
set -e
build=${1:-build}
runs=${2:-20}
store=$(mktemp -d)/settings.sqlite
trap 'rm -rf "$(dirname "$store")"' EXIT
# A returning reader: a face is chosen, so no dialog opens before the window.
"$build/tools/settings/pelmora-settings" --store "$store" set program FontName text "David CLM" >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
farm-bench -n "$runs" --timeout 600 --vs "$build/bench/cold_start_bare" -- \
    "$build/bench/cold_start_reader" "$store"
