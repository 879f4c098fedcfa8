# Shared steps of the end-to-end tests; sourced inside xvfb-run.
set -euo pipefail

e2e_tmp=$(mktemp -d)
e2e_pids=()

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

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts openbox and waits until it has taken the screen.
e2e_start_window_manager() {
  openbox --sm-disable >"$e2e_tmp/openbox.log" 2>&1 &
  e2e_pids+=($!)
  local i
  # Generous: on a loaded machine openbox can take many seconds to come up.
  for i in $(seq 1 1200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "openbox did not start"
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
  timeout 30 xdotool search --sync --all --onlyvisible --pid "$e2e_editor_pid" --name 'Rq5' | head -n 1
}

# R,G,B of a pixel of a window screenshot, as "r,g,b".
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Waits for the editor to exit by itself; fails when it does not or exits with an error.
e2e_wait_editor_exit() {
  e2e_wait_exit "$e2e_editor_pid" editor "$e2e_tmp/editor.log" 10
}

# Waits up to the given seconds for a started process to exit by itself and
# reaps it; fails when it does not or exits with an error.
# Arguments: pid, name, log file, seconds.
e2e_wait_exit() {
  local pid=$1 name=$2 log=$3 seconds=$4 i
  for i in $(seq 1 $((seconds * 20))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      e2e_forget_pid "$pid"
      [ "$status" -eq 0 ] || e2e_fail "$name exited with status $status: $(cat "$log")"
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "$name did not exit"
}

# A reaped process's id may be reused: the cleanup must not signal it any more.
e2e_forget_pid() {
  local kept=() pid
  for pid in "${e2e_pids[@]}"; do
    [ "$pid" = "$1" ] || kept+=("$pid")
  done
  e2e_pids=("${kept[@]}")
}

# Starts the GUI probe with a private home on one scenario; its outcome lines go to $e2e_probe_out.
e2e_start_probe() {
  e2e_private_home
  e2e_probe_out="$e2e_tmp/probe.out"
  "$RQ5_GUI_PROBE" "$@" >"$e2e_probe_out" 2>"$e2e_tmp/probe.log" &
  e2e_probe_pid=$!
  e2e_pids+=($e2e_probe_pid)
}

# Waits for a visible window of the probe with exactly this title and prints its id.
e2e_probe_window() {
  local pattern window deadline=$((SECONDS + 60))
  pattern=$(printf '%s' "$1" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
  while [ "$SECONDS" -lt "$deadline" ]; do
    # xdotool dies on an X error when a window it looks at goes away meanwhile: search again.
    window=$(timeout $((deadline - SECONDS)) xdotool search --sync --all --onlyvisible --pid "$e2e_probe_pid" \
      --name "^$pattern\$" 2>/dev/null | head -n 1) || true
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    sleep 0.05
  done
}

# Waits until the window manager has made the window the active one, which
# also means it has taken, framed and placed it; asks again while it has not,
# since a request that comes before the manager has taken the window is lost.
e2e_activate_window() {
  local i
  for i in $(seq 1 1200); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
    if [ $((i % 20)) -eq 1 ]; then
      xdotool windowactivate "$1" 2>/dev/null || true
    fi
    sleep 0.05
  done
  e2e_fail "window $1 never became active"
}

# Waits for the probe's first outcome line that starts with the prefix and prints it.
e2e_probe_line() {
  local line i
  for i in $(seq 1 1200); do
    line=$(grep -m 1 -e "^$1" "$e2e_probe_out" || true)
    if [ -z "$line" ] && ! kill -0 "$e2e_probe_pid" 2>/dev/null; then
      # It may have printed the line just before it exited.
      line=$(grep -m 1 -e "^$1" "$e2e_probe_out" || true)
      [ -n "$line" ] || break
    fi
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "no '$1' line from the probe; it printed: $(cat "$e2e_probe_out") $(cat "$e2e_tmp/probe.log")"
}

# Waits for the probe to quit by itself with status 0.
e2e_wait_probe_exit() {
  e2e_wait_exit "$e2e_probe_pid" probe "$e2e_tmp/probe.log" 60
}
