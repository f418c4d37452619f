#!/usr/bin/env bash
# Start-up to first paint: the reader (ended after its main window's first paint) against a bare Qt
# window of the same size, and against the same window drawing one word (what any window that shows
# text pays for the font database and its first font), run in turn (reader, bare, word, reader, ...)
# after one uncounted run of each. Prints the medians of wall and cpu (user + system) seconds and of
# peak memory for each, and the medians of the run-by-run ratios (taking the ratios run by run keeps
# them fair when the machine's speed drifts). On a shared machine cpu time is the steadier figure.
# Usage: bench/cold_start.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
store=$work/settings.sqlite
# A returning reader: a face is chosen, so no dialog opens before the window.
"$build/tools/settings/pelmora-settings" --store "$store" set program FontName text "David CLM" >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
reader=("$build/bench/cold_start_reader" "$store")
bare=("$build/bench/cold_start_bare")
word=("$build/bench/cold_start_bare" --word)

# Appends "wall user system peak-KiB" of one run of the command to the file.
measure() {
    local file=$1
    shift
    local TIMEFORMAT='%3R %3U %3S'
    local times
    times=$({ time /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1; } 2>&1)
    echo "$times $(tail -n 1 "$work/peak")" >>"$file"
}

"${reader[@]}" >/dev/null 2>&1 || true
"${bare[@]}" >/dev/null 2>&1 || true
"${word[@]}" >/dev/null 2>&1 || true
for ((i = 0; i < runs; i++)); do
    measure "$work/reader" "${reader[@]}"
    measure "$work/bare" "${bare[@]}"
    measure "$work/word" "${word[@]}"
done
paste -d ' ' "$work/reader" "$work/bare" "$work/word" | awk '
function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function ratio(a, b) { return a / (b > 0 ? b : 0.001) }
{
    n++
    rw[n] = $1; rc[n] = $2 + $3; rp[n] = $4 / 1024
    bw[n] = $5; bc[n] = $6 + $7; bp[n] = $8 / 1024
    tw[n] = $9; tc[n] = $10 + $11; tp[n] = $12 / 1024
    rbw[n] = ratio(rw[n], bw[n]); rbc[n] = ratio(rc[n], bc[n])
    tbw[n] = ratio(tw[n], bw[n]); tbc[n] = ratio(tc[n], bc[n])
    rtw[n] = ratio(rw[n], tw[n]); rtc[n] = ratio(rc[n], tc[n])
}
END {
    printf "runs: %d each\n", n
    printf "reader: wall %.3f s, cpu %.3f s, peak %.1f MiB\n", median(rw, n), median(rc, n), median(rp, n)
    printf "bare:   wall %.3f s, cpu %.3f s, peak %.1f MiB\n", median(bw, n), median(bc, n), median(bp, n)
    printf "word:   wall %.3f s, cpu %.3f s, peak %.1f MiB\n", median(tw, n), median(tc, n), median(tp, n)
    printf "reader / bare, run by run: wall %.2f, cpu %.2f\n", median(rbw, n), median(rbc, n)
    printf "word / bare, run by run:   wall %.2f, cpu %.2f\n", median(tbw, n), median(tbc, n)
    printf "reader / word, run by run: wall %.2f, cpu %.2f\n", median(rtw, n), median(rtc, n)
}'
