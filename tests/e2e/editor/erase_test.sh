# Erase, asked through the real alert: Escape answers no and nothing is written;
# Return answers yes and the device is erased, keeps its name and is read back.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
editor_start
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First
editor_show_view "$window" 5

editor_mark
editor_click "$window" 213 117
question=$(editor_wait_ready "Question\\?")
# No: the second question can only come once the first erase has returned.
xdotool key Escape
editor_wait_gone "$question"
editor_click "$window" 213 117
editor_wait_ready "Question\\?"
written=$(editor_lines_after_mark " write ")
[ -z "$written" ] || e2e_fail "answered no, yet written: $written"

# Yes: erase (command 7), the name kept (command 4), then everything read back
# up to the last configuration of the last slot.
editor_mark
xdotool key Return
editor_wait_line "^request RQ5-0001 read 3 0 03050000 "
got=$(editor_lines_after_mark " write |^request RQ5-0001 read 3 0 00000000 " | cut -d' ' -f3-)
wanted="write 1 7 00000000 00000000000000000000000000000000
write 1 4 00000000 46697273740000000000000000000000
read 3 0 00000000 00000000000000020000000000000000"
[ "$got" = "$wanted" ] || e2e_fail "answered yes, the device got: $got"

editor_signal TERM
editor_wait_exit
if grep -q '^violation' "$e2e_probe_out"; then
  e2e_fail "protocol violations: $(grep '^violation' "$e2e_probe_out")"
fi
echo "erase test passed"
