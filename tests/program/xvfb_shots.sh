#!/usr/bin/env bash
# Runs the shell view tests under a virtual X server on the default scene
# graph backend (OpenGL through Mesa), where shader effects such as the glass
# blur are drawn; screenshots go to <build>/program-shots/xvfb.
# Usage: xvfb_shots.sh <program_shell_tests binary> [gtest arguments]
set -euo pipefail

if [ -z "${ORVANE_XVFB_INNER:-}" ]; then
  export ORVANE_XVFB_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

bin=$1
shift
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
export QT_QPA_PLATFORM=xcb
export ORVANE_SHOTS_GPU=1
# Mesa's drivers are loaded and unloaded at run time; the leak checker then
# reports their blocks from an unknown module. Our leaks are checked by the
# offscreen runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec "$bin" "$@"
