# Another editor, stopped in the middle of a preference save, holds the store's
# lock: the window still appears with the stored preferences applied, and a
# preference changed meanwhile takes effect but is not saved.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
editor_start
window=$(editor_wait_ready)
editor_click "$window" "${editor_topmost_button[@]}"
e2e_wait_until "the window to float" editor_is_above "$window"
editor_signal TERM
editor_wait_exit

locks=("$XDG_CONFIG_HOME"/*/*.prefs.lock)
[ -f "${locks[0]}" ] || e2e_fail "no preference lock file under $XDG_CONFIG_HOME"
exec 9<>"${locks[0]}"
flock -x 9
editor_start
window=$(editor_wait_ready)
editor_is_above "$window" || e2e_fail "the stored Topmost is not applied while the lock is held"
editor_click "$window" "${editor_topmost_button[@]}"
e2e_wait_until "the window to stop floating" editor_is_not_above "$window"
editor_signal TERM
editor_wait_exit
exec 9>&-

editor_start
window=$(editor_wait_ready)
editor_is_above "$window" || e2e_fail "a change made while the lock was held was saved"
editor_signal TERM
editor_wait_exit
echo "preference lock test passed"
