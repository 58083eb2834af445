#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need (only those missing).
set -euo pipefail
packages=(cmake g++ ninja-build pkg-config nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev libisal-dev libjpeg62-turbo-dev libpolyclipping-dev libcairo2-dev qt6-base-dev fonts-ipafont-gothic
          clang-14 libfuzzer-14-dev
          libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev libfreetype-dev libharfbuzz-dev
          zlib1g-dev libhwy-dev pstoedit time dpkg-dev
          cups cups-daemon cups-client libcups2-dev
          libpappl-dev libavahi-client-dev cups-ipp-utils chromium curl
          hershey-fonts-data plotutils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y "${missing[@]}"
fi
