# A knob of the overview turned with the real mouse: the program change of the
# first column, pressed left of its centre and dragged over the top, is written
# to the device.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
editor_start
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First

# The knob's centre on the page; the drag follows the pointer's angle around it.
cx=177
cy=246
editor_mark
xdotool mousemove --window "$window" $((cx - 12)) "$cy" mousedown 1
xdotool mousemove --window "$window" $((cx - 9)) $((cy - 9))
xdotool mousemove --window "$window" "$cx" $((cy - 12))
xdotool mousemove --window "$window" $((cx + 9)) $((cy - 9)) mouseup 1
# The program change of column A (command 5, index 0) at the angle of the release.
editor_wait_line "^request RQ5-0001 write 2 5 00000000 53000000000000000000000000000000$"
others=$(editor_lines_after_mark "^request RQ5-0001 write " | grep -v "^request RQ5-0001 write 2 5 00000000 " || true)
[ -z "$others" ] || e2e_fail "the drag wrote something else: $others"

editor_signal TERM
editor_wait_exit
if grep -q '^violation' "$e2e_probe_out"; then
  e2e_fail "protocol violations: $(grep '^violation' "$e2e_probe_out")"
fi
echo "knob test passed"
