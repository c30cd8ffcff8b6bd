#!/usr/bin/env bash
# Builds and runs the sprite benchmark under a virtual X display: Corvid's BlitSprite, the
# fill limit on Corvid's window, and SFML's sf::Sprite as the reference (SFML is installed
# here for the benchmark only; nothing else in the project needs it).
#   BUILD_DIR=<folder> bench/run-sprite-bench.sh     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-packages.sh test
if ! dpkg-query -W -f='${Status}' libsfml-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends libsfml-dev
fi
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVID_BENCH=ON
cmake --build "$build" -j2 --target corvid-sprite-bench corvid-sfml-sprite-bench
run() { xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"; }
# Alternated, so that whatever else the machine is doing weighs on both alike.
for round in 1 2 3; do
  echo "-- round $round"
  run "$build"/bin/corvid-sprite-bench | grep -v "^BGRA"
  run "$build"/bin/corvid-sfml-sprite-bench 2>/dev/null
done
