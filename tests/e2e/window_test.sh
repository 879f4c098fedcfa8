# The window shows the page's offscreen at 640 x 480, drawn from the image archive
# through the decipher hook, and quits cleanly when closed.
source "$(dirname "$0")/lib.sh"

e2e_start_window_manager
e2e_start_editor
window=$(e2e_editor_window)
e2e_wait_geometry "$window" 640x480
# Pixels of the generated page background (image 200): header, panel area, footer well.
e2e_wait_pixels "$window" 5 5 30,32,35 320 240 53,56,61 100 448 19,20,24
e2e_activate_window "$window"
xdotool key --clearmodifiers alt+F4
e2e_wait_editor_exit
echo "window test passed"
