# A real pop-up menu of a menu selector: an entry chosen from the keyboard sets the value
# once; a slow click and an Escape choose nothing.
source "$(dirname "$0")/../lib.sh"

e2e_start_window_manager
log="$e2e_tmp/probe.log"
"$RQ5_POPUP_PROBE" >"$log" 2>&1 &
probe_pid=$!
e2e_pids+=($probe_pid)

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$probe_pid" --name 'Rq5 pop-up probe' | head -n 1)
[ -n "$window" ] || e2e_fail "no probe window"
xdotool windowactivate --sync "$window"

# Waits until the log holds at least $2 lines matching $1.
wait_lines() {
  local i
  for i in $(seq 1 400); do
    [ "$(grep -c "$1" "$log")" -ge "$2" ] && return 0
    kill -0 "$probe_pid" 2>/dev/null || e2e_fail "probe exited: $(cat "$log")"
    sleep 0.05
  done
  e2e_fail "no '$1' line number $2 in: $(cat "$log")"
}

# Waits for the n-th pop-up to be open and on screen.
wait_menu() {
  wait_lines '^menu open' "$1"
  timeout 30 xdotool search --sync --onlyvisible --pid "$probe_pid" --name '^menu$' >/dev/null || e2e_fail "no menu window"
}

expect_log() {
  local got
  got=$(grep -E '^(changed|closed)' "$log" | tr '\n' '|')
  [ "$got" = "$1" ] || e2e_fail "expected $1, log has $got"
}

# The selector starts at "Alpha" (0); the first Down highlights the first entry.
xdotool mousemove --window "$window" 120 40 click 1
wait_menu 1
xdotool key Down Down Return
wait_lines '^closed' 1
expect_log 'changed 1|closed 1|'

# A slow click: the press is held after the menu appeared, longer than the framework's
# grace time for a quick release, then released where it was pressed.
xdotool mousemove --window "$window" 60 30 mousedown 1
wait_menu 2
sleep 0.4
xdotool mouseup 1
xdotool key Escape
wait_lines '^closed' 2
expect_log 'changed 1|closed 1|closed 1|'

xdotool mousemove --window "$window" 120 40 click 1
wait_menu 3
xdotool key Escape
wait_lines '^closed' 3
expect_log 'changed 1|closed 1|closed 1|closed 1|'

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for i in $(seq 1 200); do
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$probe_pid" 2>/dev/null && e2e_fail "probe did not exit"
echo "pop-up test passed"
