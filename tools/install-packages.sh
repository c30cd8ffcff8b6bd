#!/usr/bin/env bash
# Installs the Debian packages Corvid needs that this machine does not have yet.
#   tools/install-packages.sh build   what building needs
#   tools/install-packages.sh run     building plus what Tinct_Forge calls on (the file dialogs)
#   tools/install-packages.sh test    building plus running the tests (Xvfb, dialogs, fuzzing)
#   tools/install-packages.sh bench   building plus the peers the benchmarks measure against
set -euo pipefail

build_packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libpng-dev libjpeg-dev
                zlib1g-dev liblzo2-dev libgtest-dev libgl-dev libx11-dev libxtst-dev libmpv-dev
                libfreetype-dev fonts-dejavu-core)
test_packages=(xvfb xauth zenity xterm clang libclang-rt-14-dev x11-xkb-utils ffmpeg gdb)
run_packages=(zenity)
bench_packages=(libboost-graph-dev)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == "test" ]]; then
  wanted+=("${test_packages[@]}")
elif [[ "${1:-build}" == "run" ]]; then
  wanted+=("${run_packages[@]}")
elif [[ "${1:-build}" == "bench" ]]; then
  wanted+=("${bench_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
