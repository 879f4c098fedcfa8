# The window shows the page's offscreen at 640 x 480, drawn from the image archive
# through the decipher hook, and quits cleanly when closed.
source "$(dirname "$0")/lib.sh"

e2e_start_window_manager
e2e_start_editor
window=$(e2e_editor_window)
[ -n "$window" ] || e2e_fail "no editor window"

# The window may be found before it has its final size; poll for it.
for i in $(seq 1 400); do
  geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null || true)
  echo "$geometry" | grep -q 'Geometry: 640x480' && break
  sleep 0.05
done
echo "$geometry" | grep -q 'Geometry: 640x480' || e2e_fail "window is not 640x480: $geometry"

# Pixels of the generated page background (image 200): header, panel area, footer well.
expect_pixels() {
  [ "$(e2e_pixel "$1" 5 5)" = "30,32,35" ] && [ "$(e2e_pixel "$1" 320 240)" = "53,56,61" ] &&
    [ "$(e2e_pixel "$1" 100 448)" = "19,20,24" ]
}
# Wait until the first paint has reached the screen.
shot="$e2e_tmp/window.png"
for i in $(seq 1 400); do
  import -window "$window" "$shot" 2>/dev/null || true
  expect_pixels "$shot" && break
  sleep 0.05
done
expect_pixels "$shot" ||
  e2e_fail "background pixels are $(e2e_pixel "$shot" 5 5) $(e2e_pixel "$shot" 320 240) $(e2e_pixel "$shot" 100 448)"

e2e_activate_window "$window"
xdotool key --clearmodifiers alt+F4
e2e_wait_editor_exit
echo "window test passed"
