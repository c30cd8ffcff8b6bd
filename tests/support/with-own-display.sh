#!/usr/bin/env bash
# Runs a command on an X display of its own: a private Xvfb, started here and stopped
# when the command ends. Tests that inject key and mouse events need the keyboard focus,
# which windows of other tests on a shared display would take away.
set -uo pipefail

fifo_dir=$(mktemp -d)
mkfifo "$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo_dir/display" >/dev/null 2>&1 &
server=$!
read -r display_number <"$fifo_dir/display"
rm -rf "$fifo_dir"
if [[ -z "${display_number:-}" ]]; then
  echo "with-own-display: Xvfb did not start" >&2
  kill "$server" 2>/dev/null
  exit 1
fi

DISPLAY=":$display_number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
