#!/usr/bin/env bash
# Builds Tinct_Forge, the palette tool, and starts it. Without a display it says so and
# shows the command line conversions, which need none; arguments are handed to the tool
# (tools/run.sh --to-png PALETTE.DAT -o swatch.png converts without a window).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh run
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target tinct_forge
if (($# == 0)) && [[ -z "${DISPLAY:-}" ]]; then
  echo "No display (DISPLAY is not set), so Tinct_Forge's window cannot open."
  echo "Its conversions also run without a window:"
  echo
  build/bin/tinct_forge --help
  exit 0
fi
exec build/bin/tinct_forge "$@"
