#!/usr/bin/env bash
# systemd-analyze verify on the inbox's units, instantiated for a folder as
# the README enables them, with ExecStart pointing at the built orvik-import
# (verify wants the program to exist; installed, systemd finds it by name).
# Usage: check_systemd_units.sh <folder of the units> <orvik-import>
# Exits 77 (skipped) without systemd-analyze.
set -euo pipefail
units_dir=$1 exe=$2

command -v systemd-analyze >/dev/null || { echo "systemd-analyze is missing (package systemd): skipped"; exit 77; }
tmp=$(mktemp -d /tmp/orvik-units.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

units=(orvik-inbox@.service orvik-inbox@.path orvik-inbox@.timer)
for unit in "${units[@]}"; do
    sed "s|^ExecStart=orvik-import |ExecStart=$exe |" "$units_dir/$unit" >"$tmp/$unit"
done
grep -q "^ExecStart=$exe --inbox %f " "$tmp/orvik-inbox@.service" || fail "ExecStart does not run orvik-import --inbox %f"

instance=$(systemd-escape --path /srv/extratos/empresa1)
[ "$instance" = srv-extratos-empresa1 ] || fail "systemd-escape gave $instance"
# The trailing colon keeps the system's own folders (paths.target, timers.target).
SYSTEMD_UNIT_PATH="$tmp:" systemd-analyze verify --man=no \
    "orvik-inbox@$instance.service" "orvik-inbox@$instance.path" "orvik-inbox@$instance.timer" 2>&1 |
    tee "$tmp/verify.log"
[ "${PIPESTATUS[0]}" = 0 ] || fail "systemd-analyze verify"
# verify exits 0 on some complaints; none is accepted.
[ ! -s "$tmp/verify.log" ] || fail "systemd-analyze verify complained"

# The path unit watches the folder itself; the service of the same instance
# gets the folder from %f.
grep -qx 'PathChanged=%f' "$tmp/orvik-inbox@.path" || fail "the path unit does not watch %f"
echo "units verified: ${units[*]} as instance $instance"
