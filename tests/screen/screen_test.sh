#!/usr/bin/env bash
# Runs the reader on its own X server (Xvfb, on a free display) and has the driver compare, after
# every step of each script, the screen grabbed from the server with the windows' own image.
#
#   screen_test.sh DRIVER READER RATIO SCRIPT...
#
# RATIO is the scale factor the reader runs at (QT_SCALE_FACTOR). Exit 0 when every step of every
# script showed on screen exactly what the windows drew.
set -euo pipefail
driver=$1 reader=$2 ratio=$3
shift 3

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 2400x1800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "screen_test: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$ratio"
# The reader's settings and its single-instance socket stay in the test's own folders.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

status=0
for script in "$@"; do
    name=$(basename "$script" .steps)
    echo "== $name at ratio $ratio on $DISPLAY"
    if ! "$driver" --store "$work/$name.sqlite" --check-screen --reader "$reader" \
        --script "$script" >"$work/$name.out" 2>&1; then
        status=1
    fi
    grep -E '^(screen|second start|pelmora-driver):' "$work/$name.out" || true
done
[ "$status" -eq 0 ] && echo "every step showed on screen what the windows drew"
exit "$status"
