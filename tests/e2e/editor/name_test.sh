# The device name of the settings view, typed into the real in-place field and
# confirmed with Return, is written to the device.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
editor_start
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First
editor_show_view "$window" 5

# The field opens over the name's well with a white background; keys typed
# before it has the focus would go to the page.
editor_mark
editor_click "$window" 242 91
e2e_wait_pixels "$window" 191 91 255,255,255
xdotool type --delay 2 "Front of house"
xdotool key Return
# The name (command 4), padded with zeros to its sixteen bytes.
editor_wait_line "^request RQ5-0001 write 1 4 00000000 46726f6e74206f6620686f7573650000$"

editor_signal TERM
editor_wait_exit
if grep -q '^violation' "$e2e_probe_out"; then
  e2e_fail "protocol violations: $(grep '^violation' "$e2e_probe_out")"
fi
echo "name test passed"
