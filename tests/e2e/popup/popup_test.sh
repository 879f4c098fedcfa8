# A real pop-up menu of a menu selector: an entry chosen from the keyboard sets the value
# once; a slow click and an Escape choose nothing.
source "$(dirname "$0")/../lib.sh"

e2e_start_window_manager
e2e_start_program "$RQ5_POPUP_PROBE"
window=$(e2e_wait_ready "Rq5 pop-up probe")

e2e_has_lines() {
  e2e_last_seen=$(grep -c "$1" "$e2e_probe_out" || true)
  [ "$e2e_last_seen" -ge "$2" ] && return 0
  e2e_running "$e2e_probe_pid" || e2e_fail "the probe exited"
  return 1
}

# Waits until the probe's output holds at least $2 lines matching $1.
wait_lines() {
  e2e_wait_until "line number $2 matching '$1'" e2e_has_lines "$1" "$2"
}

menu_window_shown() {
  xdotool search --onlyvisible --pid "$e2e_probe_pid" --name '^menu$' >/dev/null 2>&1
}

# Waits for the n-th pop-up to be open and on screen.
wait_menu() {
  wait_lines '^menu open' "$1"
  e2e_wait_until "the menu window" menu_window_shown
}

menu_is_late() {
  grep '^menu ' "$e2e_probe_out" | tail -n 1 | grep -q '^menu late'
}

expect_log() {
  local got
  got=$(grep -E '^(changed|closed)' "$e2e_probe_out" | tr '\n' '|')
  [ "$got" = "$1" ] || e2e_fail "expected $1, the probe printed $got"
}

# The selector starts at "Alpha" (0); the first Down highlights the first entry.
xdotool mousemove --window "$window" 120 40 click 1
wait_menu 1
xdotool key Down Down Return
wait_lines '^closed' 1
expect_log 'changed 1|closed 1|'

# A slow click: the press is held until the probe says a release no longer counts as
# the end of a quick click, then released where it was pressed.
xdotool mousemove --window "$window" 60 30 mousedown 1
wait_menu 2
e2e_wait_until "the open menu to outlast a quick click" menu_is_late
xdotool mouseup 1
xdotool key Escape
wait_lines '^closed' 2
expect_log 'changed 1|closed 1|closed 1|'

xdotool mousemove --window "$window" 120 40 click 1
wait_menu 3
xdotool key Escape
wait_lines '^closed' 3
expect_log 'changed 1|closed 1|closed 1|closed 1|'

e2e_activate_window "$window"
xdotool key --clearmodifiers alt+F4
e2e_wait_probe_exit
echo "pop-up test passed"
