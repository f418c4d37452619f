#!/usr/bin/env bash
# Starts the reader on an X server of its own under a private session bus with the accessibility
# bus, and reads its main-text pane over AT-SPI as a screen reader would (read_panes.py).
#
#   atspi_test.sh READER SETTINGS_TOOL EXPECTED
#
# Exit 0 when the pane reads EXPECTED, 77 (skipped) when no session bus or accessibility bus can
# be started here, else 1.
set -euo pipefail
reader=$1 settings=$2 expected=$3
here=$(cd "$(dirname "$0")" && pwd)
skip=77

work=$(mktemp -d)
server_pid=""
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# pyatspi comes with the system's Python, which a Python of the user's own may not see.
python=""
for candidate in python3 /usr/bin/python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import pyatspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "atspi_test: no python3 with pyatspi; scripts/install-deps installs python3-pyatspi" >&2
    exit 1
fi
if ! command -v dbus-run-session >/dev/null || ! dbus-run-session -- true 2>"$work/bus.log"; then
    echo "atspi_test: SKIPPED: no private session bus can be started here" >&2
    cat "$work/bus.log" >&2 || true
    exit "$skip"
fi

# The reader's settings and its single-instance socket stay in the test's own folders; a face is
# stored so that the first run asks for none.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
"$settings" set program FontName text "David CLM" >/dev/null

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "atspi_test: Xvfb did not start" >&2
    cat "$work/server.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# Qt talks to the accessibility bus whether or not a screen reader has asked for it.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

# Inside the private bus: the reader, then the screen reader's side.
export READER="$reader" PYTHON="$python" HERE="$here" EXPECTED="$expected" TMPDIR_LOG="$work"
dbus-run-session -- bash -c '
    "$READER" >"$TMPDIR_LOG/reader.log" 2>&1 &
    pid=$!
    status=0
    "$PYTHON" "$HERE/read_panes.py" "$pid" "$EXPECTED" || status=$?
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    exit "$status"
' && status=0 || status=$?
if [ "$status" -eq "$skip" ]; then
    echo "atspi_test: SKIPPED: the accessibility bus cannot be started here" >&2
elif [ "$status" -ne 0 ]; then
    cat "$work/reader.log" >&2 || true
fi
exit "$status"
