#!/usr/bin/env bash
# scripts/run refuses a display or port that is taken, or that is no display or port, naming
# what it refuses and the next free one, and starts nothing on another session's screen.
# Usage: check_collisions.sh REPO BIN_DIR
set -euo pipefail
repo=$1
bin=$2
source "$(dirname "$0")/session_helpers.sh"

free_display() {
  local n=$1
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() {
  local p=$1
  while port_taken "$p"; do p=$((p + 1)); done
  echo "$p"
}

# Expects scripts/run, with the given settings, to stop with status 1 and say $1.
refuses() {
  local expected=$1 status=0
  shift
  run_demo "$@" >"$work/run.out" 2>"$work/run.err" || status=$?
  [ "$status" -eq 1 ] || fail "$* ended with status $status, not 1"
  grep -qF -- "$expected" "$work/run.err" || fail "$* did not say: $expected"
}

# Another session's display, held by a server of this test's own.
held=$(free_display 180)
cookie=$work/held-cookie
echo "add :$held . $(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" | xauth -q -f "$cookie" source - 2>/dev/null
setsid Xvfb ":$held" -auth "$cookie" -nolisten tcp >/dev/null 2>&1 &
held_pid=$!
trap 'kill "$held_pid" "${listener_pid:-}" 2>/dev/null || true; wait 2>/dev/null || true; cleanup' EXIT
eventually env DISPLAY=":$held" XAUTHORITY="$cookie" xdpyinfo >/dev/null 2>&1 || fail "the held display did not start"
next=$(free_display $((held + 1)))
# The number alone names a display too.
refuses "the display :$held is in use; the next free one is :$next" DEMO_DISPLAY="$held"
[ -z "$(DISPLAY=":$held" XAUTHORITY="$cookie" xdotool search --name DbOutfitter 2>/dev/null)" ] ||
  fail "a program was started on the held display"

for bad in "::93" "x" ":9a" "-1" ":99999"; do
  refuses "DEMO_DISPLAY must name a display as :N or N (for example :99), not '$bad'" DEMO_DISPLAY="$bad"
done

# A port something else listens on.
taken=$(free_port 15900)
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(); time.sleep(3600)' "$taken" &
listener_pid=$!
eventually port_taken "$taken" || fail "the test's listener did not start"
next_port=$(free_port $((taken + 1)))
refuses "the port $taken is in use; the next free one is $next_port (DEMO_VNC_PORT=$next_port)" \
  DEMO_DISPLAY=":$next" DEMO_VNC_PORT="$taken"
refuses "the port $taken is in use; the next free one is $next_port (DEMO_WEB_PORT=$next_port)" \
  DEMO_DISPLAY=":$next" DEMO_WEB_PORT="$taken"
# One session cannot serve VNC and the web view on one port.
same=$(free_port 16900)
refuses "the port $same is in use" DEMO_DISPLAY=":$next" DEMO_VNC_PORT="$same" DEMO_WEB_PORT="$same"
for bad in 80 70000 abc; do
  refuses "DEMO_VNC_PORT must be a port number from 1024 to 65535, not '$bad'" DEMO_DISPLAY=":$next" DEMO_VNC_PORT="$bad"
done
[ -z "$(processes_on_display ":$next")" ] || fail "a refused run left something on :$next"
echo "remote screen collisions: all checks passed"
