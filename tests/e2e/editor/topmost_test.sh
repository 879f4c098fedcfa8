# "Topmost" on keeps the window above the others from its first map on, also
# after a restart, and the file choosers and alerts it opens float above it;
# off lets it go again, also after a restart.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
editor_start
window=$(editor_wait_ready)
editor_is_not_above "$window" || e2e_fail "the window floats before Topmost is on"
editor_click "$window" "${editor_topmost_button[@]}"
e2e_wait_until "the window to float" editor_is_above "$window"
editor_signal TERM
editor_wait_exit

editor_start
# The state is on the window before the manager maps it: it holds from the first
# moment the window can be found.
window=$(timeout "$e2e_wait_seconds" xdotool search --sync --onlyvisible --pid "$e2e_probe_pid" --name '^Rq5$' | head -n 1)
editor_is_above "$window" || e2e_fail "the window does not float from its first map: $e2e_last_seen"
window=$(editor_wait_ready)

# A chooser and an alert opened over the floating window float above it.
editor_mark
echo "choose-open *.Rq5_all" >&7
chooser=$(editor_wait_ready "Please select the file you want to load\\.\\.\\.")
e2e_wait_until "the chooser to float" editor_is_above "$chooser"
xdotool key Escape
editor_wait_line "^cancelled$"
editor_mark
echo "ask Float?" >&7
alert=$(editor_wait_ready "Question\\?")
e2e_wait_until "the alert to float" editor_is_above "$alert"
xdotool key Return
editor_wait_line "^answer yes$"
editor_click "$window" "${editor_topmost_button[@]}"
e2e_wait_until "the window to stop floating" editor_is_not_above "$window"
editor_signal TERM
editor_wait_exit

editor_start
window=$(editor_wait_ready)
editor_is_not_above "$window" || e2e_fail "the window floats after a restart with Topmost off"
editor_signal TERM
editor_wait_exit
echo "topmost test passed"
