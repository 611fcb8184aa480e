#!/usr/bin/env bash
# Without a display the window cannot be created: the shell says so and ends with exit code 101.
set -uo pipefail
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" 2>&1)
code=$?
echo "exit code $code: $output"
[ "$code" -eq 101 ] || { echo "expected exit code 101"; exit 1; }
[[ "$output" == "Failed to setup app: "* ]] || { echo "expected the line \"Failed to setup app: ...\""; exit 1; }
echo "no-display test passed"
