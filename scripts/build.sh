#!/usr/bin/env bash
# Configures and builds the project in build/ (or $ORVIK_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}
# ORVIK_WERROR=1 (CI sets it) turns every compiler warning into an error.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} \
    -DORVIK_WERROR=$([ "${ORVIK_WERROR:-0}" = 1 ] && echo ON || echo OFF) >/dev/null
cmake --build "$build" -j "$(nproc)"
