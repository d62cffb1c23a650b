#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Quick when everything is present: apt is only touched when a package is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools
  qt6-websockets-dev qt6-httpserver-dev qt6-serialport-dev qt6-svg-dev qt6-multimedia-dev
  libqt6opengl6-dev libgl-dev libxkbcommon-dev
  qt6-qpa-plugins
  libsqlite3-dev sqlite3 libssl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-material-design-icons-iconfont fonts-noto-core fonts-dejavu-core
  cups-client libxml2-utils zbar-tools ghostscript
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Paquets manquants. Installez-les avec :" >&2
  echo "sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installation des paquets manquants : ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
