#!/usr/bin/env bash
# Fails when a source file outside src/platform/ includes a Qt header.
root=${1:?project root}
hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' "$root/src" \
       --include='*.h' --include='*.cpp' | grep -v "^$root/src/platform/")
if [ -n "$hits" ]; then
    echo "Qt headers included outside src/platform/:"
    echo "$hits"
    exit 1
fi
echo "no Qt includes outside src/platform/"
