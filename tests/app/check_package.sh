#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds,
# what it depends on and what lintian says of it.
# Usage: check_package.sh <build dir> <library dir>
set -euo pipefail
build=$1 libdir=$2

tmp=$(mktemp -d /tmp/orvik-package.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/setup-debian.sh installs it)"
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

dpkg-deb -c "$deb" | tee "$tmp/contents"
for f in ./usr/bin/orvik ./usr/bin/orvik-import "./usr/$libdir/orvik/liborvikextrato.so" \
         ./usr/share/applications/orvik.desktop ./usr/share/icons/hicolor/scalable/apps/orvik.svg \
         ./usr/share/orvik/layout-txt.md ./usr/share/doc/orvik-extrato/copyright \
         ./usr/share/doc/orvik-extrato/changelog.gz ./usr/share/man/man1/orvik.1.gz \
         ./usr/share/man/man1/orvik-import.1.gz ./usr/lib/systemd/system/orvik-inbox@.service \
         ./usr/lib/systemd/system/orvik-inbox@.path ./usr/lib/systemd/system/orvik-inbox@.timer; do
    grep -qE " $(printf '%s' "$f" | sed 's/[.]/[.]/g')\$" "$tmp/contents" || fail "the package lacks $f"
done

# The linked libraries come from dpkg-shlibdeps, the SQL drivers by name.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libqt6widgets6 libqt6sql6 libpq5 libsqlite3-0 libqt6sql6-sqlite libqt6sql6-psql; do
    grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep"
done

# The units as packaged pass systemd-analyze verify (skipped without it).
dpkg-deb -x "$deb" "$tmp/root"
status=0
"$(dirname "$0")/check_systemd_units.sh" "$tmp/root/usr/lib/systemd/system" "$tmp/root/usr/bin/orvik-import" ||
    status=$?
[ $status = 0 ] || [ $status = 77 ] || fail "the packaged units do not verify"

# Errors fail; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$tmp/lintian" || fail "lintian reports errors"
echo "lintian: no errors"
