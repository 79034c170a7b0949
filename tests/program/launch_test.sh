#!/usr/bin/env bash
# Starts the program under a virtual X server with a fresh HOME: it must open
# its window on the sign-in screen, create the seven box files in ~/Documents,
# go on to the main page when "Продолжить без аккаунта" is clicked, and quit
# cleanly on SIGTERM, or on its window being closed (after being minimised and
# restored). The program prints "Page: <location>" for every page it shows.
# A second copy started beside it must show its message, exit with a failure
# and leave the first copy's files as they were.
# Usage: launch_test.sh <orvane binary, or scripts/run> first|second|close
# ORVANE_LAUNCH_WAIT: seconds to wait for the box files (a build by
# scripts/run comes first), 60 by default.
set -euo pipefail

bin=$1
mode=$2

if [ -z "${ORVANE_LAUNCH_INNER:-}" ]; then
  export ORVANE_LAUNCH_INNER=1
  # A session bus and keyring of its own as well: the sign-in state of an
  # earlier run (the guest flag is kept in the keyring) must not carry over.
  exec xvfb-run -a bash "$(dirname "$0")/../../scripts/test-session" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
export XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Under X the GL driver is loaded and unloaded at run time; the leak checker
# then reports its blocks from an unknown module. Leaks of our own code are
# checked by the unit tests, which run without X.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
boxes=(activities activity_exceptions knowledge preferences tags settings sync_queue)

fail() { echo "FAIL: $*" >&2; exit 1; }

wait_for_boxes() {
  for _ in $(seq 1 $(( ${ORVANE_LAUNCH_WAIT:-60} * 5 ))); do
    local all=1
    for b in "${boxes[@]}"; do [ -f "$home/Documents/$b.lodex" ] || all=0; done
    [ $all = 1 ] && return 0
    sleep 0.2
  done
  return 1
}

wait_for_window() { # the window title of the given process appears on the X server
  for _ in $(seq 1 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Orvane"'; then return 0; fi
    sleep 0.2
  done
  return 1
}

wait_for_page() { # location: the program's last "Page:" line names it
  for _ in $(seq 1 100); do
    [ "$(grep '^Page: ' "$home/first.log" | tail -n 1)" = "Page: $1" ] && return 0
    sleep 0.2
  done
  return 1
}

stop() { # pid; its exit code goes to $rc
  kill -TERM "$1"
  rc=0
  wait "$1" || rc=$?
}

"$bin" >"$home/first.log" 2>&1 &
first=$!
wait_for_boxes || { cat "$home/first.log" >&2; fail "the seven box files were not created"; }
wait_for_window || fail "no window appeared"
grep -qi "qml\|warning: " "$home/first.log" && grep -i "qml" "$home/first.log" >&2 && fail "QML warnings"

# Nobody signed in yet: the sign-in screen. A click on "Продолжить без
# аккаунта" (its centre in the 1000×700 window; program_auth_tests checks the
# button is there) goes on as a guest to the main page.
wait_for_page /login || { cat "$home/first.log" >&2; fail "the sign-in screen was not shown"; }
window=$(xdotool search --name '^Orvane$' | head -n 1)
xdotool mousemove --window "$window" 500 588 click 1
wait_for_page / || { cat "$home/first.log" >&2; fail "going on as a guest did not show the main page"; }
grep -qi "qml\|warning: " "$home/first.log" && grep -i "qml" "$home/first.log" >&2 && fail "QML warnings"

if [ "$mode" = second ]; then
  before=$(cd "$home/Documents" && sha256sum ./*.lodex)
  "$bin" >"$home/second.log" 2>&1 &
  second=$!
  for _ in $(seq 1 100); do grep -q "уже запущено" "$home/second.log" && break; sleep 0.2; done
  grep -q "уже запущено" "$home/second.log" || { cat "$home/second.log" >&2; fail "no message from the second copy"; }
  # The message is logged before its window maps: wait for the window.
  windows=0
  for _ in $(seq 1 100); do
    windows=$(xwininfo -root -tree 2>/dev/null | grep -c '"Orvane"' || true)
    [ "$windows" -ge 2 ] && break
    sleep 0.2
  done
  [ "$windows" -ge 2 ] || fail "the second copy shows no window of its own"
  kill -0 "$second" 2>/dev/null || fail "the second copy did not keep its message window open"
  stop "$second"
  [ "$rc" != 0 ] || fail "the second copy exited with 0"
  after=$(cd "$home/Documents" && sha256sum ./*.lodex)
  [ "$before" = "$after" ] || fail "the second copy changed the box files"
  kill -0 "$first" 2>/dev/null || fail "the first copy died"
fi

if [ "$mode" = close ]; then
  here=$(dirname "$0")
  # No pause between the requests: the X server and the program take them
  # in order, so the close below is handled after them, and a copy that
  # died of them has no window left to close and no exit code of 0.
  python3 "$here/close_window.py" minimise Orvane
  python3 "$here/close_window.py" restore Orvane
  kill -0 "$first" 2>/dev/null || { cat "$home/first.log" >&2; fail "the program died when minimised"; }
  python3 "$here/close_window.py" close Orvane
  rc=0
  for _ in $(seq 1 100); do kill -0 "$first" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$first" 2>/dev/null && fail "the program is still running after its window was closed"
  wait "$first" || rc=$?
else
  stop "$first"
fi
[ "$rc" = 0 ] || { cat "$home/first.log" >&2; fail "the program exited with $rc after SIGTERM"; }
for b in "${boxes[@]}"; do [ -f "$home/Documents/$b.lodex" ] || fail "$b.lodex is gone"; done
echo "ok: $mode"
