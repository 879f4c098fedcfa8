# The window, started many times: 640 x 480 of content, titled "Rq5", without
# maximise or resize, centred on the screen; what it shows is the offscreen the
# program drew, pixel for pixel. A screenshot goes to $RQ5_SCREENSHOT when set.
source "$(dirname "$0")/editor_lib.sh"

e2e_start_window_manager
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
screen_width=${screen%x*}
screen_height=${screen#*x}

window_shows_offscreen() {
  editor_command dump "$e2e_tmp/offscreen.ppm"
  import -window "$1" "$e2e_tmp/shot.png" 2>/dev/null || return 1
  e2e_last_seen="$(compare -metric AE "$e2e_tmp/offscreen.ppm" "$e2e_tmp/shot.png" null: 2>&1) pixels differ"
  [ "$e2e_last_seen" = "0 pixels differ" ]
}

for start in 1 2 3 4 5; do
  editor_start
  window=$(editor_wait_ready)
  e2e_wait_geometry "$window" 640x480
  [ "$(xdotool getwindowname "$window")" = "Rq5" ] || e2e_fail "title is $(xdotool getwindowname "$window")"
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  echo "$actions" | grep -q _NET_WM_ACTION_CLOSE || e2e_fail "no close action: $actions"
  echo "$actions" | grep -q _NET_WM_ACTION_MINIMIZE || e2e_fail "no minimise action: $actions"
  if echo "$actions" | grep -q -E '_NET_WM_ACTION_(MAXIMIZE|RESIZE)'; then
    e2e_fail "the window can be maximised or resized: $actions"
  fi
  read -r x y < <(editor_origin "$window")
  dx=$((x + 320 - screen_width / 2))
  dy=$((y + 240 - screen_height / 2))
  # The manager's frame (title bar and border) moves the content off the exact centre.
  [ "${dx#-}" -le 24 ] && [ "${dy#-}" -le 24 ] || e2e_fail "not centred: content at $x,$y on $screen"

  if [ "$start" -eq 1 ]; then
    editor_command plug RQ5-0001
    editor_wait_line "^request RQ5-0001 read 1 8 "
    # A repaint reaches the screen a moment after the offscreen was drawn.
    e2e_wait_until "the window to show the offscreen" window_shows_offscreen "$window"
    [ -z "${RQ5_SCREENSHOT:-}" ] || convert "$e2e_tmp/shot.png" -strip -define png:compression-level=9 "$RQ5_SCREENSHOT"
  fi

  editor_signal TERM
  editor_wait_exit
done
echo "window test passed"
