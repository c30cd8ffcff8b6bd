#!/usr/bin/env bash
# Builds Corvid with warnings as errors and runs every test under a virtual X display.
#   tools/test.sh              the normal build, in build/
#   tools/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh test

build_dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVID_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  build_dir=build-sanitize
  options+=(-DCORVID_SANITIZE=ON -DCORVID_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export LSAN_OPTIONS="suppressions=$PWD/tools/leak-suppressions.txt:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

cmake -S . -B "$build_dir" "${options[@]}"
cmake --build "$build_dir" -j"$(nproc)"

# Tests find no sound card here: SDL mixes into a file instead.
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=/dev/null
cd "$build_dir"
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  ctest --output-on-failure -j"$(nproc)" --timeout 300
