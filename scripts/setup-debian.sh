#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
# Run as root or with sudo on Debian 12.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config python3
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    libsqlite3-dev libpq-dev libxlsxwriter-dev
    postgresql
    clang libclang-rt-dev clang-format
    libofx-dev
    xvfb poppler-utils fonts-dejavu-core
    fonts-liberation2
    lintian desktop-file-utils help2man
    systemd # systemd-analyze verifies the inbox's units
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" = 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
