# Every road out ends the editor with status 0 and leaves the preferences as they
# were: the window's close button, the page's quit button, Alt+F4, SIGTERM, SIGINT;
# and a SIGTERM during a modal wait is carried out once the wait has ended.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager

# A stored preference to keep intact: "Topmost" switched on and off once.
editor_start
window=$(editor_wait_ready)
editor_click "$window" "${editor_topmost_button[@]}"
e2e_wait_until "the window to float" editor_is_above "$window"
editor_click "$window" "${editor_topmost_button_again[@]}"
e2e_wait_until "the window to stop floating" editor_is_not_above "$window"
editor_signal TERM
editor_wait_exit
[ -n "$(find "$XDG_CONFIG_HOME" -type f)" ] || e2e_fail "no preferences were stored"
stored=$(editor_config_sum)

expect_clean_exit() {
  editor_wait_line "^stopped$"
  editor_wait_exit
  [ "$(editor_config_sum)" = "$stored" ] || e2e_fail "$1 changed the preferences: $(find "$XDG_CONFIG_HOME" -type f)"
}

# The close button of the window manager's title bar: the rightmost one.
editor_start
window=$(editor_wait_ready)
read -r x y < <(editor_origin "$window")
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ,)
editor_mark
xdotool mousemove $((x + 640 + right - 11)) $((y - top + top / 2)) click 1
editor_wait_line "^quit requested$"
expect_clean_exit "the close button"

editor_start
window=$(editor_wait_ready)
editor_mark
editor_click "$window" "${editor_quit_button[@]}"
expect_clean_exit "the quit button"

editor_start
window=$(editor_wait_ready)
editor_mark
xdotool key --clearmodifiers alt+F4
expect_clean_exit "Alt+F4"

for signal in TERM INT; do
  editor_start
  editor_wait_ready >/dev/null
  editor_mark
  editor_signal "$signal"
  expect_clean_exit "SIG$signal"
done

# During a modal wait (a file chooser) the quit waits until the chooser is closed.
editor_start
editor_wait_ready >/dev/null
editor_mark
echo "choose-open *.Rq5_all" >&7
chooser=$(editor_wait_ready "Please select the file you want to load\\.\\.\\.")
editor_mark
editor_signal TERM
editor_wait_line "^quit requested during a modal wait$"
kill -0 "$e2e_probe_pid" || e2e_fail "the editor quit inside the modal wait"
xdotool key Escape
editor_wait_line "^cancelled$"
expect_clean_exit "SIGTERM during a modal wait"
echo "quit test passed"
