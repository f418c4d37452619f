#!/usr/bin/env bash
# ./run, played in a scratch folder with cmake, the install script and the reader stood in for:
# without a display it says so before it installs or builds anything; with one it builds the
# reader alone and starts it with the arguments given.
set -euo pipefail
run=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/scripts" "$scratch/bin"
cp "$run" "$scratch/run"
printf '#!/bin/sh\necho install-deps >>"%s/calls"\n' "$scratch" >"$scratch/scripts/install-deps"
# The stand-in cmake logs its arguments; a build leaves a reader that logs how it was started.
cat >"$scratch/bin/cmake" <<STUB
#!/bin/sh
echo "cmake \$*" >>"$scratch/calls"
case "\$*" in
    --build*) mkdir -p build/src && printf '#!/bin/sh\necho "pelmora \$*" >>"%s/calls"\n' "$scratch" >build/src/pelmora && chmod +x build/src/pelmora ;;
esac
STUB
chmod +x "$scratch/run" "$scratch/scripts/install-deps" "$scratch/bin/cmake"
failed=0
fail() {
    echo "run_script_test: $*" >&2
    failed=1
}

# No display.
status=0
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$scratch/bin:$PATH" \
    "$scratch/run" 2>&1 >/dev/null) || status=$?
[ "$status" -eq 1 ] || fail "without a display the exit status is $status, not 1"
grep -q "xvfb-run -a ./run" <<<"$err" || fail "without a display no hint: $err"
[ ! -e "$scratch/calls" ] || fail "without a display it still ran: $(cat "$scratch/calls")"

# A display.
DISPLAY=:99 PATH="$scratch/bin:$PATH" "$scratch/run" --version >/dev/null ||
    fail "with a display it failed"
grep -qx "install-deps" "$scratch/calls" || fail "the install script was not run"
grep -q "^cmake --build build .*--target pelmora$" "$scratch/calls" ||
    fail "the build is not of the reader alone: $(grep -- --build "$scratch/calls")"
grep -qx "pelmora --version" "$scratch/calls" || fail "the reader was not started as asked"
exit "$failed"
