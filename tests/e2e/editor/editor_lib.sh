# Steps of the editor's end-to-end tests on top of lib.sh: the editor on
# emulated devices ($RQ5_EDITOR_E2E), a control FIFO, and waits on its lines.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# A failed test may leave the editor inside a modal wait, where it keeps a
# SIGTERM until the wait ends: end a test program that is still running at
# once, then clean up as usual.
editor_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do
    [ "$pid" != "${e2e_probe_pid:-}" ] || kill -KILL "$pid" 2>/dev/null || true
  done
  e2e_cleanup
}
trap editor_cleanup EXIT

# Starts the test editor with a private home and its control FIFO open on fd 7;
# extra arguments go to the program.
editor_start() {
  editor_fifo="$e2e_tmp/control"
  [ -p "$editor_fifo" ] || mkfifo "$editor_fifo"
  e2e_start_program "$RQ5_EDITOR_E2E" --control "$editor_fifo" "$@"
  exec 7<>"$editor_fifo"
  editor_mark
}

# The number of output lines so far: a later wait looks only at what comes after.
editor_mark() {
  editor_seen=$(wc -l <"$e2e_probe_out")
}

editor_printed_after_mark() {
  e2e_last_seen=$(tail -n 3 "$e2e_probe_out" | tr '\n' '|')
  tail -n "+$((editor_seen + 1))" "$e2e_probe_out" | grep -q -E -e "$1" && return 0
  kill -0 "$e2e_probe_pid" 2>/dev/null || tail -n "+$((editor_seen + 1))" "$e2e_probe_out" | grep -q -E -e "$1" ||
    e2e_fail "the editor exited without a line matching '$1'"
  return 1
}

# Waits for a line matching the extended regular expression after the mark.
editor_wait_line() {
  e2e_wait_until "a line matching '$1'" editor_printed_after_mark "$1"
}

# The lines matching the expression after the mark.
editor_lines_after_mark() {
  tail -n "+$((editor_seen + 1))" "$e2e_probe_out" | grep -E -e "$1" || true
}

# Sends a command to the editor and waits until it has been carried out; the
# mark stays where it was.
editor_command() {
  local mark=$editor_seen
  editor_mark
  echo "$*" >&7
  editor_wait_line "^done $*\$"
  editor_seen=$mark
}

# Waits until the main window (or the modal window with the given title) is
# ready for input after the mark, and prints its id.
editor_wait_ready() {
  local title=${1:-Rq5} line
  editor_wait_line "^ready title=$title window="
  line=$(editor_lines_after_mark "^ready title=$title window=" | head -n 1)
  echo "${line##* window=}"
}

# Replaces the text of a file chooser's name box (the framework's dialog has it
# along its bottom, above the buttons) and confirms it; a path with a folder in
# it first moves the chooser there, so it takes a second Return.
editor_type_file_name() {
  local size
  size=$(xdotool getwindowgeometry "$1" | awk '/Geometry:/ { print $2 }')
  xdotool mousemove --window "$1" $((${size%x*} / 2)) $((${size#*x} - 63)) click 1
  xdotool key ctrl+a
  xdotool type --delay 2 "$2"
  xdotool key Return
  case "$2" in */*) xdotool key Return ;; esac
}

# Clicks at a point of the window's content.
editor_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The window's frame, the manager's own window around it, as x y width height.
editor_frame_geometry() {
  local frame
  frame=$(xprop -id "$1" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$')
  echo "$frame"
}

# Waits for the test editor to exit by itself with status 0.
editor_wait_exit() {
  e2e_wait_probe_exit
}

# Sends a signal to the test editor.
editor_signal() {
  kill "-$1" "$e2e_probe_pid"
}

# The window's absolute content origin as "x y".
editor_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

# Whether the window manager holds the window in the _NET_WM_STATE_ABOVE state.
editor_is_above() {
  e2e_last_seen=$(xprop -id "$1" _NET_WM_STATE 2>&1)
  echo "$e2e_last_seen" | grep -q _NET_WM_STATE_ABOVE
}

editor_is_not_above() {
  e2e_last_seen=$(xprop -id "$1" _NET_WM_STATE 2>&1)
  ! echo "$e2e_last_seen" | grep -q _NET_WM_STATE_ABOVE
}

# A checksum of every file under the private configuration folder.
editor_config_sum() {
  (cd "$XDG_CONFIG_HOME" 2>/dev/null && find . -type f -print0 | sort -z | xargs -0 -r sha256sum) | sha256sum
}

# Page points of the header buttons and the view selector's items. A second
# click on a button soon after the first must land 8 or more pixels away, or the
# framework counts it as a double click.
editor_quit_button=(616 12)
editor_topmost_button=(587 12)
editor_topmost_button_again=(597 12)
editor_view_item() {
  echo "$((71 + 100 * $1)) 37"
}

# Waits until a window is no longer on the screen: a click sent before then may
# land in it rather than in the window beneath.
editor_window_gone() {
  e2e_last_seen=$(xwininfo -id "$1" 2>&1 | grep 'Map State' || true)
  ! echo "$e2e_last_seen" | grep -q IsViewable
}
editor_wait_gone() {
  e2e_wait_until "window $1 to leave the screen" editor_window_gone "$1"
}

# Plugs in one emulated device (serial, then name) and waits until the content
# is enabled and the full read has reached the device's name.
editor_plug_and_wait_read() {
  editor_mark
  editor_command plug "$@"
  editor_wait_line "^content enabled$"
  editor_wait_line "^request $1 read 1 8 "
}

# Clicks item n of the view selector and waits until that view is the one shown.
editor_show_view() {
  editor_mark
  editor_click "$1" $(editor_view_item "$2")
  editor_wait_line "^view groups $((1 << $2))$"
}
