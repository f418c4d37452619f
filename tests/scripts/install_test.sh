#!/usr/bin/env bash
# cmake --install, into scratch folders: by default the reader, the settings tool, the desktop
# entry, the icon, the AppStream metainfo, the manual pages and the package documents, and no
# development tool; the Development component holds those.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/user" >/dev/null
cmake --install "$build" --prefix "$scratch/dev" --component Development >/dev/null
listing() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
failed=0
expect() {
    local want=$1 got=$2
    if [ "$want" != "$got" ]; then
        printf 'install_test: expected\n%s\ngot\n%s\n' "$want" "$got" >&2
        failed=1
    fi
}
expect "bin/pelmora
bin/pelmora-settings
share/applications/pelmora.desktop
share/doc/pelmora/changelog.gz
share/doc/pelmora/copyright
share/icons/hicolor/48x48/apps/pelmora.png
share/man/man1/pelmora-settings.1.gz
share/man/man1/pelmora.1.gz
share/metainfo/example.pelmora.kelvane.metainfo.xml" "$(listing "$scratch/user")"
expect "bin/bookc
bin/pelmora-driver" "$(listing "$scratch/dev")"
exit "$failed"
