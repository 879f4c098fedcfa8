# On emulated devices: the content is disabled until the first connection and
# enabled by it; the status word lights the indicators; a button clicked on the
# overview is written to the device; the view selector and the
# device menu, used with the real mouse and keyboard, switch the view on the
# screen and the device the editor talks to; unplugging every device disables
# the content and plugging one in again enables it.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
editor_start
window=$(editor_wait_ready)
grep -q '^content disabled$' "$e2e_probe_out" || e2e_fail "the content is not disabled without a device"
editor_mark
editor_command plug RQ5-0001 First
editor_command plug RQ5-0002 Second
editor_wait_line "^content enabled$"
editor_wait_line "^request RQ5-0001 read 3 0 "
editor_wait_line "^request RQ5-0001 read 1 8 "

window_shows_offscreen() {
  editor_command dump "$e2e_tmp/offscreen.ppm"
  import -window "$1" "$e2e_tmp/shot.png" 2>/dev/null || return 1
  e2e_last_seen="$(compare -metric AE "$e2e_tmp/offscreen.ppm" "$e2e_tmp/shot.png" null: 2>&1) pixels differ"
  [ "$e2e_last_seen" = "0 pixels differ" ]
}

# The three indicators of the footer, off, then lit by status bits 2, 4 and 5.
indicators() {
  import -window "$window" "$e2e_tmp/leds.png" 2>/dev/null || return 1
  convert "$e2e_tmp/leds.png" -crop 40x12+172+444 +repage -format '%#' info:
}
e2e_wait_until "the window to show the offscreen" window_shows_offscreen "$window"
off=$(indicators)
editor_command status RQ5-0001 0x34
indicators_changed() {
  e2e_last_seen=$(indicators)
  [ "$e2e_last_seen" != "$off" ]
}
e2e_wait_until "the indicators to light" indicators_changed
e2e_wait_until "the window to show the offscreen" window_shows_offscreen "$window"

# The overview's third active-configuration button, clicked: written to the device.
editor_mark
editor_click "$window" 438 88
editor_wait_line "^request RQ5-0001 write 1 0 00000000 02"

# The settings view, then the overview again.
editor_mark
editor_click "$window" $(editor_view_item 5)
editor_wait_line "^view groups 32$"
e2e_wait_until "the window to show the settings view" window_shows_offscreen "$window"
settings=$(md5sum <"$e2e_tmp/offscreen.ppm")
editor_mark
editor_click "$window" $(editor_view_item 0)
editor_wait_line "^view groups 1$"
e2e_wait_until "the window to show the overview" window_shows_offscreen "$window"
[ "$(md5sum <"$e2e_tmp/offscreen.ppm")" != "$settings" ] || e2e_fail "the views look the same"

# The second entry of the device menu: a full read of that device, then its poll.
editor_mark
editor_click "$window" 90 448
timeout "$e2e_wait_seconds" xdotool search --sync --onlyvisible --pid "$e2e_probe_pid" --name '^menu$' >/dev/null ||
  e2e_fail "no device menu"
xdotool key Down Down Return
editor_wait_line "^request RQ5-0002 read 3 0 "
editor_wait_line "^request RQ5-0002 read 1 8 "

editor_mark
editor_command unplug RQ5-0002
editor_command unplug RQ5-0001
editor_wait_line "^content disabled$"
editor_mark
editor_command plug RQ5-0001
editor_wait_line "^content enabled$"
editor_wait_line "^request RQ5-0001 read 1 8 "

editor_signal TERM
editor_wait_exit
if grep -q '^violation' "$e2e_probe_out"; then
  e2e_fail "protocol violations: $(grep '^violation' "$e2e_probe_out")"
fi
echo "device test passed"
