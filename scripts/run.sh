#!/usr/bin/env bash
# Sets up and starts the program with the bundled formula file. Without a display it says so
# and runs the command-line front end on the sample task instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BIN=${PRM_BUILD_DIR:-build}/bin
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BIN/prm"
fi
echo "run: no display available (DISPLAY and WAYLAND_DISPLAY are unset): running prm-cli instead."
exec "$BIN/prm-cli" calc --nmax 125000 --m 10,50,10,25 --principle 1 --device 1 --chipset 3
