#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need. Safe to run again.
# With --fuzz also the compiler and sanitizer runtimes of the fuzz build (make fuzz).
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config make git
  qt6-base-dev qt6-serialport-dev libqt6serialport6
  libboost-system-dev libboost-thread-dev
  protobuf-compiler libprotobuf-dev
  libexpat1-dev libpugixml-dev libxml2-utils
  firebird3.0-server-core firebird-dev libfbclient2 firebird3.0-utils
  libcurl4-openssl-dev ca-certificates
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n
  xvfb xauth imagemagick
)
fuzz_packages=(clang libclang-rt-14-dev)
[ "${1:-}" = "--fuzz" ] && packages+=("${fuzz_packages[@]}")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
