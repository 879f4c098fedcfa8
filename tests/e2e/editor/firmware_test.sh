# The firmware command: a file chosen through the real chooser is announced to
# the device, then the updater beside the program is started with its exact
# argument vector. A fake updater records it, beside a copy of the test program.
source "$(dirname "$0")/editor_lib.sh"

open_title="Please select the file you want to load\\.\\.\\."

e2e_start_window_manager
e2e_private_home
mkdir -p "$HOME/Documents" "$e2e_tmp/bin" "$e2e_tmp/firmware"
cp "$RQ5_EDITOR_E2E" "$e2e_tmp/bin/rq5-editor-e2e"
ln -s "$(dirname "$RQ5_EDITOR_E2E")/Resources" "$e2e_tmp/bin/Resources"
cp "$RQ5_FAKE_UPDATER" "$e2e_tmp/bin/Firmware Updater"
firmware="$e2e_tmp/firmware/new firmware.qfu"
touch "$firmware"
export RQ5_FAKE_UPDATER_RECORD="$e2e_tmp/argv"
RQ5_EDITOR_E2E="$e2e_tmp/bin/rq5-editor-e2e"

editor_start
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First
editor_show_view "$window" 5

editor_mark
editor_click "$window" 213 143
chooser=$(editor_wait_ready "$open_title")
# The file name box lies along the chooser's bottom, above the buttons; a path
# with a folder first moves the chooser there, so it takes a second Return.
size=$(xdotool getwindowgeometry "$chooser" | awk '/Geometry:/ { print $2 }')
xdotool mousemove --window "$chooser" $((${size%x*} / 2)) $((${size#*x} - 63)) click 1
xdotool key ctrl+a
xdotool type --delay 2 "$firmware"
xdotool key Return Return
# The device is told first (command 2), then the updater starts.
editor_wait_line "^request RQ5-0001 write 1 2 00000000 00000000000000000000000000000000$"
recorded() { [ -f "$RQ5_FAKE_UPDATER_RECORD" ]; }
e2e_wait_until "the updater to be started" recorded
printf 'Firmware Updater\0-path:"%s"\0-id:vid_16d0&pid_8001\0' "$firmware" >"$e2e_tmp/wanted"
cmp -s "$e2e_tmp/wanted" "$RQ5_FAKE_UPDATER_RECORD" ||
  e2e_fail "the updater got: $(tr '\0' '|' <"$RQ5_FAKE_UPDATER_RECORD")"

editor_signal TERM
editor_wait_exit
echo "firmware test passed"
