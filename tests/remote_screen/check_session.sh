#!/usr/bin/env bash
# The remote screen as a user meets it: scripts/run without a display starts DbOutfitter on a
# virtual display with a window manager. Its windows carry their captions, the window class
# the desktop entry names and the suite's icon; the web view answers on loopback and admits
# only the one-time password; only this account may use the display; closing the main window
# through the window manager ends the whole session and leaves nothing behind.
# Usage: check_session.sh REPO BIN_DIR
set -euo pipefail
repo=$1
bin=$2
source "$(dirname "$0")/session_helpers.sh"

# A display given as ":N" is taken as it stands.
number=170
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
start_session DEMO_DISPLAY=":$number"
[ "$display" = ":$number" ] || fail "DEMO_DISPLAY=:$number gave the display $display"

# The main window: managed, captioned, framed with a title bar, of the desktop entry's class.
eventually has_managed_window DbOutfitter || fail "no managed window is captioned DbOutfitter"
main=$(managed_windows_named DbOutfitter)
[ "$(wc -w <<<"$main")" -eq 1 ] || fail "more than one main window: $main"
[ "$(on_screen xprop -id "$main" WM_NAME)" = 'WM_NAME(STRING) = "DbOutfitter"' ] ||
  fail "WM_NAME of the main window: $(on_screen xprop -id "$main" WM_NAME)"
title_bar=$(on_screen xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
[ "${title_bar:-0}" -gt 0 ] || fail "the main window has no title bar"
class=$(sed -n 's/^StartupWMClass=//p' "$repo/packaging/dboutfitter.desktop")
[ -n "$class" ] || fail "the desktop entry names no StartupWMClass"
on_screen xprop -id "$main" WM_CLASS | grep -q "\"$class\"\$" ||
  fail "window class $(on_screen xprop -id "$main" WM_CLASS) does not match StartupWMClass=$class"
on_screen xprop -id "$main" _NET_WM_ICON | grep -q 'Icon (' || fail "the main window has no icon"

# A message box of another DbOutfitter on the same screen (one that finds no COM layer): its
# caption is the window manager's too, and it closes through it.
empty=$work/empty
mkdir -p "$empty"
on_screen env COM_REGISTRY="$empty/registry" NOTES_INI="$empty/notes.ini" "$bin/DbOutfitter" \
  >/dev/null 2>&1 &
second=$!
eventually has_managed_window "Critical error..." || fail "no managed message box captioned 'Critical error...'"
while kill -0 "$second" 2>/dev/null; do
  for box in $(managed_windows_named "Critical error..."); do on_screen wmctrl -i -c "$box" || true; done
  sleep 0.1
done
wait "$second" || true

# The web view: the page loads, the proxy admits the password and refuses any other.
client=$(dirname "$0")/vnc_web_client.py
/usr/bin/python3 "$client" "$web_port" page || fail "the web page does not load on 127.0.0.1:$web_port"
/usr/bin/python3 "$client" "$web_port" login "$password" || fail "the one-time password was refused"
# VNC passwords count eight characters: the wrong one differs in every one of them.
status=0
/usr/bin/python3 "$client" "$web_port" login "$(tr 'A-Za-z0-9' 'B-Za-z0-9A' <<<"$password")" ||
  status=$?
[ "$status" -eq 1 ] || fail "a wrong password was not refused (status $status)"
if ss -Htln | awk '{print $4}' | grep -E ":($vnc_port|$web_port)\$" | grep -qvE '^(127\.0\.0\.1|\[::1\]|\[::ffff:127\.0\.0\.1\]):'; then
  fail "a server of the session listens beyond loopback: $(ss -Htln | grep -E ":($vnc_port|$web_port) ")"
fi

# Only this account may use the display: the cookie is this user's alone, and another account
# (nobody) can neither list the windows nor read the cookie.
[ "$(stat -c '%a %u' "$xauthority")" = "600 $(id -u)" ] || fail "cookie mode/owner: $(stat -c '%a %u' "$xauthority")"
[ "$(stat -c '%a' "$(dirname "$xauthority")")" = 700 ] || fail "the session folder is open to others"
on_screen xdpyinfo >/dev/null || fail "the cookie's holder cannot use the display"
if [ "$(id -u)" -eq 0 ]; then
  for cookie in "$xauthority" /nonexistent; do
    if setpriv --reuid=65534 --regid=65534 --clear-groups \
      env DISPLAY="$display" XAUTHORITY="$cookie" HOME=/nonexistent xdpyinfo >/dev/null 2>&1; then
      fail "another account (uid 65534) could use the display (XAUTHORITY=$cookie)"
    fi
  done
  setpriv --reuid=65534 --regid=65534 --clear-groups true || fail "cannot run as uid 65534"
else
  echo "note: not root, so the check as another account is left out" >&2
fi

# Closing the main window through the window manager ends the session cleanly.
on_screen wmctrl -i -c "$main"
eventually bash -c "! kill -0 $run_pid 2>/dev/null" || fail "scripts/run is still running after the main window closed"
status=0
wait "$run_pid" || status=$?
run_pid=
[ "$status" -eq 0 ] || fail "scripts/run ended with status $status"
left=$(processes_on_display "$display")
[ -z "$left" ] || fail "left behind on $display: $left"
[ ! -e "$(dirname "$xauthority")" ] || fail "the session folder $(dirname "$xauthority") is left behind"
[ ! -e "/tmp/.X11-unix/X${display#:}" ] || fail "the display's socket is left behind"
echo "remote screen session: all checks passed"
