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
  for i in $(seq 1 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "openbox did not start"
}

# Starts the editor with a private home.
e2e_start_editor() {
  export HOME="$e2e_tmp/home" XDG_CONFIG_HOME="$e2e_tmp/home/.config" XDG_DATA_HOME="$e2e_tmp/home/.local/share"
  mkdir -p "$HOME"
  "$RQ5_EDITOR" "$@" >"$e2e_tmp/editor.log" 2>&1 &
  e2e_editor_pid=$!
  e2e_pids+=($e2e_editor_pid)
}

# Waits for the editor's window and prints its id.
e2e_editor_window() {
  timeout 30 xdotool search --sync --onlyvisible --pid "$e2e_editor_pid" --name 'Rq5' | head -n 1
}

# R,G,B of a pixel of a window screenshot, as "r,g,b".
e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Waits for the editor to exit by itself; fails when it does not or exits with an error.
e2e_wait_editor_exit() {
  local i
  for i in $(seq 1 200); do
    if ! kill -0 "$e2e_editor_pid" 2>/dev/null; then
      local status=0
      wait "$e2e_editor_pid" || status=$?
      [ "$status" -eq 0 ] || e2e_fail "editor exited with status $status: $(cat "$e2e_tmp/editor.log")"
      return 0
    fi
    sleep 0.05
  done
  e2e_fail "editor did not exit"
}
