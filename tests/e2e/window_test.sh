# The window shows the page's offscreen at 640 x 480 and quits cleanly when closed.
source "$(dirname "$0")/lib.sh"

e2e_start_window_manager
e2e_start_editor
window=$(e2e_editor_window)
[ -n "$window" ] || e2e_fail "no editor window"

geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry" | grep -q 'Geometry: 640x480' || e2e_fail "window is not 640x480: $geometry"

# Wait until the first paint has reached the screen.
shot="$e2e_tmp/window.png"
for i in $(seq 1 100); do
  import -window "$window" "$shot"
  [ "$(e2e_pixel "$shot" 320 240)" = "200,180,120" ] && break
  sleep 0.05
done
[ "$(e2e_pixel "$shot" 320 240)" = "200,180,120" ] || e2e_fail "band pixel is $(e2e_pixel "$shot" 320 240)"
[ "$(e2e_pixel "$shot" 5 5)" = "32,40,48" ] || e2e_fail "ground pixel is $(e2e_pixel "$shot" 5 5)"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
e2e_wait_editor_exit
echo "window test passed"
