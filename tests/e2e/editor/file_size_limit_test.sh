# Under a file-size limit of 0 (ulimit -f 0) the editor starts, and a save that
# the limit stops is reported to the user and leaves nothing behind, instead of
# the limit's signal ending the program.
source "$(dirname "$0")/editor_lib.sh"

save_title="Please select the file you want to save\\.\\.\\."

# editor_start with the limit on the editor alone. Its output goes through a
# FIFO, which the limit does not cover, to a reader without the limit.
editor_start_limited() {
  e2e_private_home
  editor_fifo="$e2e_tmp/control"
  mkfifo "$editor_fifo" "$e2e_tmp/output"
  e2e_probe_out="$e2e_tmp/probe.out"
  : >"$e2e_probe_out"
  cat "$e2e_tmp/output" >>"$e2e_probe_out" &
  e2e_pids+=($!)
  bash -c 'ulimit -f 0 && exec "$@"' limited "$RQ5_EDITOR_E2E" --control "$editor_fifo" >"$e2e_tmp/output" 2>&1 &
  e2e_probe_pid=$!
  e2e_pids+=($e2e_probe_pid)
  exec 7<>"$editor_fifo"
  editor_mark
}

e2e_start_window_manager
e2e_private_home
mkdir -p "$HOME/Documents"
editor_start_limited
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First

editor_mark
editor_click "$window" 380 448
chooser=$(editor_wait_ready "$save_title")
xdotool key Return
error=$(editor_wait_ready "Error!")
files=$(find "$HOME/Documents" -mindepth 1)
[ -z "$files" ] || e2e_fail "a save the limit stopped left: $files"
xdotool key Return
editor_wait_gone "$error"

editor_signal TERM
editor_wait_exit
echo "file size limit test passed"
