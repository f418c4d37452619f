#!/usr/bin/env bash
# Builds the Debian package from a built tree (cpack -G DEB) and checks it: its name, control
# fields and files; lintian; the AppStream and desktop-entry validators; and an install into a
# scratch root, whose programs must run. dpkg gets a database of its own under the scratch root,
# so the machine's own packages stay as they were.
#
#   check_debian_package.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
    printf 'check_debian_package: %s\n' "$*" >&2
    failed=1
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; exit 1; }
debs=("$scratch"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    fail "cpack made not one package but: ${debs[*]}"
    exit 1
fi
deb=${debs[0]}
dpkg-deb --info "$deb"
echo

# Install into the scratch root. Its database holds none of the libraries and fonts, hence
# --force-depends; that each of them is a real package is checked against this machine below.
host_before=$(dpkg-query -W -f='${Status}' pelmora 2>&1 || true)
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --log="$scratch/dpkg.log" --force-not-root --force-depends -i "$deb" \
    >"$scratch/dpkg.out" 2>&1 || { cat "$scratch/dpkg.out" >&2; exit 1; }
[ "$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' pelmora)" = \
    "install ok installed" ] || fail "dpkg does not list pelmora as installed in the scratch root"
[ "$(dpkg-query -W -f='${Status}' pelmora 2>&1 || true)" = "$host_before" ] ||
    fail "the machine's own package database changed"

# The package carries the version the installed reader prints, in its name and its control file.
version_line=$("$root/usr/bin/pelmora" --version) || fail "the installed pelmora --version failed"
version=${version_line#pelmora }
[ -n "$version" ] && [ "$version_line" = "pelmora $version" ] ||
    fail "unexpected version line: $version_line"
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "pelmora_${version}_${arch}.deb" ] ||
    fail "package file $(basename "$deb"), expected pelmora_${version}_${arch}.deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = pelmora ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the reader says $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"

# Depends: a Hebrew face with points, and the package of every library the programs link.
depends=$(field Depends)
# One relation a line, and every package name alone, versions dropped.
relations=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
names=$(tr '|' '\n' <<<"$relations" | tr -d ' ')
grep -qxF 'culmus | fonts-sil-ezra' <<<"$relations" ||
    fail "Depends lacks \"culmus | fonts-sil-ezra\": $depends"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
for library in $(readelf -d "$root/usr/bin/pelmora" "$root/usr/bin/pelmora-settings" |
                 sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | sort -u); do
    owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | cut -d: -f1 | sort -u | head -n 1)
    if [ -z "$owner" ]; then
        fail "no package of this machine holds $library"
    elif ! grep -qxF "$owner" <<<"$names"; then
        fail "Depends lacks $owner, which holds $library: $depends"
    fi
done

# Exactly these files: the programs, the desktop entry, the icon, the metainfo, the manual pages
# and the package's documents; no development tool.
dpkg-deb --contents "$deb" >"$scratch/contents"
cat "$scratch/contents"
echo
files=$(awk '/^-/ { sub(/^\.\//, "", $6); print $6 }' "$scratch/contents" | sort)
expected="usr/bin/pelmora
usr/bin/pelmora-settings
usr/share/applications/pelmora.desktop
usr/share/doc/pelmora/changelog.gz
usr/share/doc/pelmora/copyright
usr/share/icons/hicolor/48x48/apps/pelmora.png
usr/share/man/man1/pelmora-settings.1.gz
usr/share/man/man1/pelmora.1.gz
usr/share/metainfo/example.pelmora.kelvane.metainfo.xml"
[ "$files" = "$expected" ] || fail "package files:
$files
expected:
$expected"
for file in $expected; do
    [ -f "$root/$file" ] || fail "$file is not in the scratch root after the install"
done

# The installed settings tool writes and reads a store of its own.
store=$scratch/settings.sqlite
"$root/usr/bin/pelmora-settings" --store "$store" set maker SurroundingGutter number 4 ||
    fail "the installed pelmora-settings could not set a value"
got=$("$root/usr/bin/pelmora-settings" --store "$store" get maker SurroundingGutter) ||
    fail "the installed pelmora-settings could not get a value"
grep -q 'number.4 ' <<<"$got" || fail "pelmora-settings read back: $got"

# The metainfo and the desktop entry name an icon and programs that the package holds.
metainfo=$root/usr/share/metainfo/example.pelmora.kelvane.metainfo.xml
desktop=$root/usr/share/applications/pelmora.desktop
icons=$(sed -n 's|.*<icon type="stock">\(.*\)</icon>.*|\1|p' "$metainfo"; sed -n 's/^Icon=//p' "$desktop")
[ -n "$icons" ] || fail "neither the metainfo nor the desktop entry names an icon"
for icon in $icons; do
    compgen -G "$root/usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
        fail "no hicolor icon $icon in the package"
done
programs=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo"; sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
for program in $programs; do
    [ -x "$root/usr/bin/$program" ] || fail "$program is named but not in usr/bin"
done

# The validators. validate-tree checks the metainfo as `appstreamcli validate` does and also
# finds the desktop entry it launches; lintian's warnings fail the check as its errors do.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree failed"
desktop-file-validate "$desktop" || fail "desktop-file-validate failed"
lintian --fail-on error,warning --no-tag-display-limit "$deb" ||
    fail "lintian reported errors or warnings"

exit "$failed"
