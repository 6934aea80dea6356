#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and runs the installed programs
# as a user who never ran them: a fresh HOME, no display, nothing of the build
# tree on their paths.
# Usage: check_installed.sh <build dir> <source dir> <library dir> <version>
set -euo pipefail
build=$1 source=$2 libdir=$3 version=$4

tmp=$(mktemp -d /tmp/orvik-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
home=$tmp/home
mkdir -p "$home"

fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

for f in usr/bin/orvik usr/bin/orvik-import "usr/$libdir/orvik/liborvikextrato.so" \
         usr/share/applications/orvik.desktop usr/share/icons/hicolor/scalable/apps/orvik.svg \
         usr/share/orvik/layout-txt.md usr/share/doc/orvik-extrato/copyright usr/share/doc/orvik-extrato/changelog.gz \
         usr/share/man/man1/orvik.1.gz usr/share/man/man1/orvik-import.1.gz; do
    [ -f "$root/$f" ] || fail "not installed: /$f"
done

desktop-file-validate "$root/usr/share/applications/orvik.desktop" || fail "invalid desktop entry"

# No run path into the build tree.
for f in "$root/usr/bin/orvik" "$root/usr/bin/orvik-import" "$root/usr/$libdir/orvik/liborvikextrato.so"; do
    if readelf -d "$f" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "$f keeps a run path into the build tree"
    fi
done

user_env=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)

for program in orvik orvik-import; do
    got=$("${user_env[@]}" "$root/usr/bin/$program" --version)
    [ "$got" = "$program $version" ] || fail "$program --version printed '$got'"
done

# Every option of the command line is shown with an example.
help=$("${user_env[@]}" "$root/usr/bin/orvik-import" --help | tr -s ' \n' '  ')
for option in database company account account-id layout from to commit json; do
    grep -qF "Exemplo: --$option" <<<"$help" || fail "orvik-import --help shows no example of --$option"
done

# First start: the demo database in the user's XDG data folder, the window
# shown and closed.
set +e
"${user_env[@]}" "$root/usr/bin/orvik" --quit-after-show >"$tmp/orvik.out" 2>"$tmp/orvik.log"
code=$?
set -e
cat "$tmp/orvik.log"
[ $code -eq 0 ] || fail "orvik ended with $code"
database=$home/.local/share/orvik/database
for step in "orvik: database $database created with the demo data" \
            "orvik: module $root/usr/$libdir/orvik/liborvikextrato.so loaded" \
            "orvik: window shown: Lançamento de Extrato Bancário" \
            "orvik: LibExit"; do
    grep -qxF "$step" "$tmp/orvik.log" || fail "orvik did not log: $step"
done

# The command line on a sample file, against that database (the Itaú account
# of the demo data; nothing committed).
set +e
"${user_env[@]}" "$root/usr/bin/orvik-import" --database "$database" --account-id 3 --layout txt \
    "$source/tests/data/txt/basico.txt" >"$tmp/import.out" 2>&1
code=$?
set -e
cat "$tmp/import.out"
[ $code -le 1 ] || fail "orvik-import ended with $code"
grep -qx "Leiaute: TXT (informado em --layout)" "$tmp/import.out" || fail "orvik-import printed no layout"
grep -qxF "Lançamentos: 3" "$tmp/import.out" || fail "orvik-import did not read the three movements"
# The example of the installed TXT layout description reads as it says.
awk '/^```$/ { blocks++; next } blocks == 1' "$root/usr/share/orvik/layout-txt.md" >"$tmp/exemplo.txt"
set +e
"${user_env[@]}" "$root/usr/bin/orvik-import" --database "$database" --account-id 3 --layout txt \
    "$tmp/exemplo.txt" >"$tmp/exemplo.out" 2>&1
set -e
for line in "Dias: 02/03/2024" "Lançamentos: 1" "Crédito: 20,00" "Débito: 0,00" \
            "  Solução: Cadastrar a Agência 123-4 no Cadastro de Agência. " \
            "  Solução: Cadastrar a Conta Corrente 56789-0 no Cadastro de Conta Corrente. "; do
    grep -qxF "$line" "$tmp/exemplo.out" || { cat "$tmp/exemplo.out"; fail "the layout example did not give: $line"; }
done
echo "installed programs ran from $root"
