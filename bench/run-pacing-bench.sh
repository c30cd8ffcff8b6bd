#!/usr/bin/env bash
# Builds and runs the frame pacing benchmark under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target corvid-pacing-bench
xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" build/bin/corvid-pacing-bench
