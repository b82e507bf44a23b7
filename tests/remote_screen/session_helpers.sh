# Shared by the remote-screen checks: starting scripts/run without a display, working on its
# screen, and looking for what it left behind. Sourced; expects `repo` and `bin` to be set.

work=$(mktemp -d)
run_pid=
cleanup() {
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill -TERM "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/run.out" ] && sed 's/^/  run: /' "$work/run.out" "$work/run.err" >&2
  exit 1
}

# Waits for a condition; gives up after a minute, which only a hang reaches.
eventually() {
  local _
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# scripts/run as a user starts it on a machine without a display, on a finished build.
run_demo() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY DEMO_NO_BUILD=1 \
    BUILD_DIR="$(dirname "$bin")" DEMO_DIR="$work/demo" "$@" "$repo/scripts/run"
}

# Starts a session in the background and reads its display, cookie and password from what it
# prints.
start_session() {
  run_demo "$@" >"$work/run.out" 2>"$work/run.err" &
  run_pid=$!
  eventually grep -q '^  Close the DbOutfitter window' "$work/run.out" ||
    fail "scripts/run did not report its screen"
  display=$(sed -n 's/^  Tools that work on the screen: DISPLAY=\(:[0-9]*\) .*/\1/p' "$work/run.out")
  xauthority=$(sed -n 's/^  Tools that work on the screen: .* XAUTHORITY=\(.*\)$/\1/p' "$work/run.out")
  password=$(sed -n 's/.*with the one-time password \([A-Za-z0-9]*\):$/\1/p' "$work/run.out")
  vnc_port=$(sed -n 's/^    by VNC on 127.0.0.1:\([0-9]*\) .*/\1/p' "$work/run.out")
  web_port=$(sed -n 's|^    in a web browser: http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/run.out")
  [ -n "$display" ] && [ -n "$xauthority" ] && [ -n "$password" ] && [ -n "$web_port" ] ||
    fail "the session's display, cookie, password or ports are not in its report"
}

# A command on the session's screen, with its cookie; the checking shell itself never carries
# the display, so that it does not count as something the session left behind.
on_screen() { env -u QT_QPA_PLATFORM DISPLAY="$display" XAUTHORITY="$xauthority" "$@"; }

# The managed windows, by the window manager's list, whose caption is exactly $1.
managed_windows_named() {
  local id
  for id in $(on_screen xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,/ /g'); do
    [[ $id == 0x* ]] || continue
    [ "$(caption_of "$id")" = "$1" ] && echo "$id"
  done
  return 0
}
caption_of() { on_screen xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
has_managed_window() { [ -n "$(managed_windows_named "$1")" ]; }

# Processes that work on display $1: by their environment or their command line.
processes_on_display() {
  local proc number=${1#:}
  for proc in /proc/[0-9]*; do
    [ "${proc#/proc/}" = "$$" ] && continue
    if tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qx "DISPLAY=:$number\(\.0\)\?" ||
      tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -qE "(^| ):$number( |$)"; then
      echo "${proc#/proc/} $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null)"
    fi
  done
}
