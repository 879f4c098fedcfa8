# Save and load through the real choosers with the page's buttons: cancelling
# either changes nothing; a saved file, loaded back after the device changed,
# pushes its settings to the device again.
source "$(dirname "$0")/editor_lib.sh"

save_title="Please select the file you want to save\\.\\.\\."
open_title="Please select the file you want to load\\.\\.\\."

e2e_start_window_manager
e2e_private_home
mkdir -p "$HOME/Documents" "$e2e_tmp/saves"
editor_start
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First

# The program change knob of column A, dragged from left of its centre to the
# given point; its angle there sets the value.
knob_drag() {
  xdotool mousemove --window "$window" 165 246 mousedown 1
  xdotool mousemove --window "$window" 168 237
  xdotool mousemove --window "$window" "$1" "$2" mouseup 1
}
editor_mark
knob_drag 186 237
editor_wait_line "^request RQ5-0001 write 2 5 00000000 53000000000000000000000000000000$"

save_button=(380 448)
load_button=(480 448)

# Both cancelled; each next chooser only opens once the previous command has
# returned.
editor_mark
editor_click "$window" "${save_button[@]}"
chooser=$(editor_wait_ready "$save_title")
xdotool key Escape
editor_wait_gone "$chooser"
editor_click "$window" "${load_button[@]}"
chooser=$(editor_wait_ready "$open_title")
xdotool key Escape
editor_wait_gone "$chooser"
editor_mark
editor_click "$window" "${save_button[@]}"
chooser=$(editor_wait_ready "$save_title")
written=$(editor_lines_after_mark " write ")
[ -z "$written" ] || e2e_fail "cancelled, yet written to the device: $written"
files=$(find "$HOME" "$e2e_tmp/saves" -name '*.Rq5_*')
[ -z "$files" ] || e2e_fail "cancelled, yet saved: $files"

saved="$e2e_tmp/saves/mine.Rq5_all"
editor_type_file_name "$chooser" "$saved"
editor_wait_gone "$chooser"
editor_click "$window" "${load_button[@]}"
chooser=$(editor_wait_ready "$open_title")
[ -s "$saved" ] || e2e_fail "nothing saved in $saved"

editor_mark
xdotool key Escape
editor_wait_gone "$chooser"
editor_click "$window" "${save_button[@]}"
chooser=$(editor_wait_ready "$save_title")
xdotool key Escape
editor_wait_gone "$chooser"
editor_mark
knob_drag 168 237
editor_wait_line "^request RQ5-0001 write 2 5 00000000 2c000000000000000000000000000000$"

editor_mark
editor_click "$window" "${load_button[@]}"
chooser=$(editor_wait_ready "$open_title")
editor_type_file_name "$chooser" "$saved"
editor_wait_line "^request RQ5-0001 write 2 5 00000000 53000000000000000000000000000000$"

editor_signal TERM
editor_wait_exit
if grep -q '^violation' "$e2e_probe_out"; then
  e2e_fail "protocol violations: $(grep '^violation' "$e2e_probe_out")"
fi
echo "settings file test passed"
