#!/usr/bin/env bash
# Formats the C++ sources with clang-format (.clang-format at the root).
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  lists the files that differ and fails if any
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'app/*.cpp' 'app/*.h' \
    'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = --check ]; then
    differ=0
    for f in "${files[@]}"; do
        if ! clang-format --style=file "$f" | cmp -s - "$f"; then
            echo "not formatted: $f" >&2
            differ=1
        fi
    done
    [ $differ = 0 ] || { echo "run scripts/format.sh to format them" >&2; exit 1; }
else
    clang-format --style=file -i "${files[@]}"
fi
