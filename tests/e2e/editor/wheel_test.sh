# The real wheel turned away from the user (X button 4) raises the global volume
# slider of the settings view and a transposition knob of configuration A, and
# the device gets each raised value.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
editor_start
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First

# The volume slider lies at (491, 88)-(611, 114) of the page; the device's level is 4.
editor_show_view "$window" 5
editor_mark
xdotool mousemove --window "$window" 551 101 click 4
# The volume (command 1) at level 5.
editor_wait_line "^request RQ5-0001 write 1 1 00000000 05000000000000000000000000000000$"

# Zone 1 of configuration A is off on the device: its switch at (39, 94)-(56, 116)
# turns it on, so that its transposition knob at (335, 82)-(367, 116) takes the
# wheel. The device's transposition is 0.
editor_show_view "$window" 1
editor_mark
editor_click "$window" 47 105
editor_wait_line "^request RQ5-0001 write 3 0 00000000 01[0-9a-f]{4}00"
editor_mark
xdotool mousemove --window "$window" 351 99 click 4
# The row (type 3, command 0) with the enable bit and a transposition of +1.
editor_wait_line "^request RQ5-0001 write 3 0 00000000 01[0-9a-f]{4}01"

lowered=$(grep -E "^request RQ5-0001 write (1 1 00000000 03|3 0 00000000 01[0-9a-f]{4}ff)" "$e2e_probe_out" || true)
[ -z "$lowered" ] || e2e_fail "the wheel lowered a value: $lowered"

editor_signal TERM
editor_wait_exit
if grep -q '^violation' "$e2e_probe_out"; then
  e2e_fail "protocol violations: $(grep '^violation' "$e2e_probe_out")"
fi
echo "wheel test passed"
