#!/usr/bin/env bash
# Builds and runs the grid route benchmark (FindGridRoute against Boost.Graph's A*).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh bench
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVID_BENCH=ON
cmake --build build -j"$(nproc)" --target corvid-path-bench
build/bin/corvid-path-bench
