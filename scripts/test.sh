#!/usr/bin/env bash
# Installs what is missing, builds, starts a private PostgreSQL server and runs
# every test: the database tests once on SQLite and once on PostgreSQL.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}

"$root/scripts/setup-debian.sh"
"$root/scripts/build.sh"

pgdir=$(mktemp -d /tmp/orvik-test-pg.XXXXXX)
cleanup() { "$root/scripts/pg-server.sh" stop "$pgdir"; rm -rf "$pgdir"; }
trap cleanup EXIT INT TERM
eval "$("$root/scripts/pg-server.sh" start "$pgdir")"
export ORVIK_REQUIRE_POSTGRES=1

cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
