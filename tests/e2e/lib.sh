# Shared steps of the end-to-end tests; sourced inside xvfb-run. Every wait is on an
# event (a line a program prints, a window property) with a timeout well below the
# test's own, and a failure prints what the programs and the window manager said.
set -euo pipefail

e2e_tmp=$(mktemp -d)
e2e_pids=()
# Seconds any one wait may take; the tests' own timeouts are 120 seconds and more.
e2e_wait_seconds=30

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${e2e_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

# A process's state letter (Z once it has exited but is not reaped yet), and for an
# exited one its wait status; empty when it is gone.
e2e_process_state() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  read -r -a fields <<<"${stat##*) }"
  if [ "${fields[0]}" = Z ]; then
    echo "Z (exited, wait status ${fields[49]})"
  else
    echo "${fields[0]}"
  fi
}

# Whether the process still runs; one that has exited counts as gone though not reaped.
e2e_running() {
  local state
  state=$(e2e_process_state "$1")
  [ -n "$state" ] && [ "${state%% *}" != Z ]
}

# Prints every log of the programs started here, their state and, for one still
# running, where its threads are, and the window manager's view of the screen.
e2e_report() {
  local log pid
  for log in "$e2e_tmp"/*.out "$e2e_tmp"/*.log; do
    [ -e "$log" ] || continue
    echo "--- $(basename "$log"):"
    cat "$log"
  done
  for pid in "${e2e_pids[@]}"; do
    echo "--- process $pid $(cat "/proc/$pid/comm" 2>/dev/null): $(e2e_process_state "$pid")"
    if [ "$pid" = "${e2e_probe_pid:-}" ] || [ "$pid" = "${e2e_editor_pid:-}" ]; then
      e2e_running "$pid" && timeout 20 gdb -p "$pid" -batch -ex "thread apply all bt" 2>&1 | grep -E '^(Thread|#)'
    fi
  done
  echo "--- windows: $(xprop -root _NET_CLIENT_LIST _NET_ACTIVE_WINDOW 2>&1 | tr '\n' ' ')"
  local window
  for window in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    echo "--- $window: $(xdotool getwindowname "$window" 2>&1) $(xdotool getwindowgeometry "$window" 2>&1 | tr '\n' ' ')"
  done
}

e2e_fail() {
  {
    echo "FAIL: $*"
    e2e_report
  } >&2
  exit 1
}

# Polls until the command succeeds, for at most $e2e_wait_seconds; fails with the
# description otherwise, and with what the command last saw when it put that in
# $e2e_last_seen. Arguments: description, command and its arguments.
e2e_wait_until() {
  local what=$1 deadline=$((SECONDS + e2e_wait_seconds))
  shift
  e2e_last_seen=""
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] ||
      e2e_fail "timed out after ${e2e_wait_seconds} s waiting for $what${e2e_last_seen:+; last seen: $e2e_last_seen}"
    sleep 0.05
  done
}

# Whether openbox has taken the screen; fails the test when it has exited.
e2e_window_manager_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
  e2e_running "$e2e_window_manager_pid" || e2e_fail "openbox exited"
  return 1
}

# Starts openbox and waits until it has taken the screen.
e2e_start_window_manager() {
  openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
  e2e_window_manager_pid=$!
  e2e_pids+=($e2e_window_manager_pid)
  e2e_wait_until "openbox to take the screen" e2e_window_manager_running
}

# Gives every program started from here on a private home.
e2e_private_home() {
  export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config" XDG_DATA_HOME="$e2e_tmp/home/.local/share"
  mkdir -p "$HOME"
}

# Starts the editor with a private home.
e2e_start_editor() {
  e2e_private_home
  "$RQ5_EDITOR" "$@" >"$e2e_tmp/editor.log" 2>&1 &
  e2e_editor_pid=$!
  e2e_pids+=($e2e_editor_pid)
}

# Waits for the editor's window and prints its id.
e2e_editor_window() {
  local window
  window=$(timeout "$e2e_wait_seconds" xdotool search --sync --all --onlyvisible --pid "$e2e_editor_pid" --name 'Rq5' |
    head -n 1) || true
  [ -n "$window" ] || e2e_fail "no editor window"
  echo "$window"
}

# Whether the window has the size given as WIDTHxHEIGHT.
e2e_window_has_geometry() {
  e2e_last_seen=$(xdotool getwindowgeometry "$1" 2>&1 | tr '\n' ' ')
  xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "Geometry: $2\$"
}

# Waits until the window has the size given as WIDTHxHEIGHT.
e2e_wait_geometry() {
  e2e_wait_until "window $1 to be $2" e2e_window_has_geometry "$1" "$2"
}

# R,G,B of a pixel of a window screenshot, as "r,g,b".
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Whether a screenshot of the window shows the pixels given as triples x y r,g,b.
e2e_window_shows_pixels() {
  local window=$1 shot="$e2e_tmp/window.png" x y rgb
  shift
  import -window "$window" "$shot" 2>/dev/null || return 1
  e2e_last_seen=""
  while [ $# -gt 0 ]; do
    x=$1 y=$2 rgb=$3
    shift 3
    e2e_last_seen+="$x $y $(e2e_pixel "$shot" "$x" "$y") "
  done
  [ "$e2e_last_seen" = "$e2e_wanted_pixels" ]
}

# Waits until a screenshot of the window shows the pixels, given as triples x y r,g,b;
# the first paint may reach the screen after the window is mapped.
e2e_wait_pixels() {
  e2e_wanted_pixels=$(printf '%s %s %s ' "${@:2}")
  e2e_wait_until "window $1 to show the pixels $e2e_wanted_pixels" e2e_window_shows_pixels "$@"
}

# Whether the window is the active one; asks the window manager again every half second.
e2e_window_is_active() {
  e2e_last_seen=$(xdotool getactivewindow 2>&1)
  [ "$e2e_last_seen" = "$1" ] && return 0
  if [ $((e2e_activation_tries % 10)) -eq 0 ]; then
    xdotool windowactivate "$1" 2>/dev/null || true
  fi
  e2e_activation_tries=$((e2e_activation_tries + 1))
  return 1
}

# Waits until the window manager has made the window the active one, which
# also means it has taken, framed and placed it; asks again while it has not,
# since a request that comes before the manager has taken the window is lost.
e2e_activate_window() {
  e2e_activation_tries=0
  e2e_wait_until "window $1 to become active" e2e_window_is_active "$1"
}

# Starts a test program with a private home; its standard output goes to $e2e_probe_out.
# Arguments: the program and its arguments.
e2e_start_program() {
  e2e_private_home
  e2e_probe_out="$e2e_tmp/probe.out"
  # Created here, not by the background child, so a count of its lines right
  # after the start finds it.
  : >"$e2e_probe_out"
  "$@" >>"$e2e_probe_out" 2>"$e2e_tmp/probe.log" &
  e2e_probe_pid=$!
  e2e_pids+=($e2e_probe_pid)
}

# Starts the GUI probe on one scenario.
e2e_start_probe() {
  e2e_start_program "$RQ5_GUI_PROBE" "$@"
}

# The first line of the probe's output that starts with the text, exactly.
e2e_first_line() {
  awk -v prefix="$1" 'index($0, prefix) == 1 { print; exit }' "$e2e_probe_out"
}

# Whether the probe has printed a line that starts with the text; fails the test when
# it has exited without one.
e2e_probe_printed() {
  [ -n "$(e2e_first_line "$1")" ] && return 0
  # It may have printed the line just before it exited.
  e2e_running "$e2e_probe_pid" || [ -n "$(e2e_first_line "$1")" ] ||
    e2e_fail "the probe exited without a '$1' line"
  return 1
}

# Waits for the probe's first output line that starts with the text and prints it.
e2e_probe_line() {
  e2e_wait_until "a '$1' line from the probe" e2e_probe_printed "$1"
  e2e_first_line "$1"
}

# Waits until the probe says its window with exactly this title is shown at full
# size, painted, active and focused, and prints the window's id: only then may a
# click or a key be sent.
e2e_wait_ready() {
  local line
  line=$(e2e_probe_line "ready title=$1 window=")
  echo "${line##* window=}"
}

# Waits up to $e2e_wait_seconds for a started process to exit by itself and
# reaps it; fails when it does not or exits with an error.
# Arguments: pid, name.
e2e_wait_exit() {
  local pid=$1 name=$2 status=0
  e2e_wait_until "$name to exit" e2e_exited "$pid"
  wait "$pid" || status=$?
  e2e_forget_pid "$pid"
  [ "$status" -eq 0 ] || e2e_fail "$name exited with status $status"
}

# Whether the process has exited.
e2e_exited() {
  ! e2e_running "$1"
}

# Waits for the editor to exit by itself.
e2e_wait_editor_exit() {
  e2e_wait_exit "$e2e_editor_pid" editor
}

# Waits for the probe to quit by itself with status 0.
e2e_wait_probe_exit() {
  e2e_wait_exit "$e2e_probe_pid" probe
}

# A reaped process's id may be reused: the cleanup must not signal it any more.
e2e_forget_pid() {
  local kept=() pid
  for pid in "${e2e_pids[@]}"; do
    [ "$pid" = "$1" ] || kept+=("$pid")
  done
  e2e_pids=("${kept[@]}")
}

# Starts $RQ5_EDITOR, waits until its 640 x 480 window shows pixels of the page, which only a
# program that found and deciphered its image archive draws (the header, the page's frame and
# the footer well of image 200), then closes it with Alt+F4 and waits for a clean exit.
e2e_editor_shows_its_page_and_closes() {
  e2e_start_editor
  local window
  window=$(e2e_editor_window)
  e2e_wait_geometry "$window" 640x480
  e2e_wait_pixels "$window" 5 5 30,32,35 10 200 54,57,62 100 448 19,20,24
  e2e_activate_window "$window"
  xdotool key --clearmodifiers alt+F4
  e2e_wait_editor_exit
}
