#!/usr/bin/env bash
# Starts the program from its program folder, under a virtual X display when there is none.
set -euo pipefail
program_folder=$1
cd "$program_folder"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./KelvoraLite "${@:2}"
fi
exec ./KelvoraLite "${@:2}"
