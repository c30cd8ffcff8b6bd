#!/usr/bin/env bash
# Builds and runs the grid route benchmark (FindGridRoute against Boost.Graph's A*), in a
# build folder of its own with the release flags and no sanitizers, so that both planners are
# measured as shipped and another build's settings never leak in.
#   BUILD_DIR=<folder> bench/run-path-bench.sh [--no-reference] [side]     (default: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh bench
build="${BUILD_DIR:-build-bench}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVID_SANITIZE=OFF -DCORVID_BENCH=ON
cmake --build "$build" -j2 --target corvid-path-bench
"$build"/bin/corvid-path-bench "$@"
