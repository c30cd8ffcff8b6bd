#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly from its seed corpus.
#   tools/fuzz.sh [seconds per target, default 20]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh test
seconds="${1:-20}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVID_FUZZ=ON \
  -DCORVID_TESTS=OFF -DCORVID_BENCH=OFF -DCORVID_WERROR=ON
cmake --build build-fuzz -j"$(nproc)"

shopt -s nullglob
targets=(build-fuzz/bin/*_fuzz)
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets"
  exit 0
fi
export LSAN_OPTIONS="suppressions=$PWD/tools/leak-suppressions.txt"
for target in "${targets[@]}"; do
  name=$(basename "$target")
  name=${name%_fuzz}
  work=$(mktemp -d)
  seeds=()
  if [[ -d tests/fuzz/corpus/$name ]]; then seeds=(tests/fuzz/corpus/"$name"); fi
  echo "== fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$work" "${seeds[@]}" 2>&1 | tail -n 12
  rm -rf "$work"
done
