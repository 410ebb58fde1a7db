#!/usr/bin/env bash
# Installs what blanktext needs to build, run and test on Debian, quietly and only when
# something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libx11-dev libxrandr-dev libxinerama-dev libcairo2-dev libpango1.0-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev
  libxdamage-dev
  fonts-arphic-uming fonts-dejavu-core
  xvfb xserver-xephyr xdotool xclip x11-utils openbox
  valgrind
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
