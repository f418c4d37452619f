#!/usr/bin/env bash
# Runs the reader on a display server of its own (Xvfb on a free display, or a headless weston)
# and has the driver compare, after every step of each script, the screen grabbed from the server
# with the windows' own image.
#
#   screen_test.sh [--wm | --wayland] DRIVER READER RATIO SCRIPT...
#
# RATIO is the scale factor the reader runs at (QT_SCALE_FACTOR). --wm runs a window manager
# (openbox) on the server, which places the windows and frames them. --wayland runs a headless
# weston instead of Xvfb, and the reader on Qt's Wayland platform. A script's lines
# "# expect: LINE" name lines that the driver's state at its end must hold, "# expect-start: TEXT"
# the start of one. Exit 0 when every step of every script showed on screen exactly what the
# windows drew, and every state held its lines.
set -euo pipefail
wm="" wayland=""
case ${1:-} in
    --wm) wm=openbox; shift ;;
    --wayland) wayland=1; shift ;;
esac
driver=$1 reader=$2 ratio=$3
shift 3

work=$(mktemp -d)
server_pid="" wm_pid=""
cleanup() {
    for pid in $wm_pid $server_pid; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# The reader's settings and its single-instance socket stay in the test's own folders.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Waits five seconds at most for the command to succeed, which tells that the server named has
# started; ends the test when it has not.
started() {
    local what=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.05
    done
    echo "screen_test: $what did not start" >&2
    cat "$work/server.log" >&2
    exit 1
}

if [ -n "$wayland" ]; then
    # --debug lets a client take screenshots, which is how the driver sees the screen.
    weston --backend=headless-backend.so --use-pixman --width=1600 --height=1400 --idle-time=0 \
        --debug --socket=wayland-screen-test >"$work/server.log" 2>&1 &
    server_pid=$!
    started weston test -S "$XDG_RUNTIME_DIR/wayland-screen-test"
    export WAYLAND_DISPLAY=wayland-screen-test QT_QPA_PLATFORM=wayland
    unset DISPLAY
    where=$WAYLAND_DISPLAY
else
    # Xvfb picks a free display and writes its number to the descriptor it is given.
    Xvfb -displayfd 3 -screen 0 2400x1800x24 -nolisten tcp 3>"$work/display" \
        2>"$work/server.log" &
    server_pid=$!
    started Xvfb test -s "$work/display"
    export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    where=$DISPLAY
    if [ -n "$wm" ]; then
        "$wm" >"$work/wm.log" 2>&1 &
        wm_pid=$!
        # Once it manages the screen, the window manager names itself on the root window.
        started "$wm" eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
    fi
fi
export QT_SCALE_FACTOR="$ratio"

status=0
for script in "$@"; do
    name=$(basename "$script" .steps)
    echo "== $name at ratio $ratio on $where"
    if ! "$driver" --store "$work/$name.sqlite" --check-screen --reader "$reader" \
        --script "$script" >"$work/$name.out" 2>&1; then
        status=1
    fi
    grep -E '^(screen|second start|pelmora-driver):' "$work/$name.out" || true
    while IFS= read -r expect; do
        if ! grep -qxF "$expect" "$work/$name.out"; then
            echo "screen_test: the state after $name does not hold \"$expect\"" >&2
            status=1
        fi
    done < <(sed -n 's/^# expect: //p' "$script")
    while IFS= read -r start; do
        if ! awk -v start="$start" 'index($0, start) == 1 { found = 1 } END { exit !found }' \
            "$work/$name.out"; then
            echo "screen_test: no line of the state after $name starts \"$start\"" >&2
            status=1
        fi
    done < <(sed -n 's/^# expect-start: //p' "$script")
done
[ "$status" -eq 0 ] && echo "every step showed on screen what the windows drew"
exit "$status"
