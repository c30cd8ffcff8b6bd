#!/usr/bin/env bash
# Builds Corvid and starts the demo program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target corvid-demo
exec build/bin/corvid-demo "$@"
