# The window shows the page's offscreen at 640 x 480, drawn from the image archive
# through the decipher hook, and quits cleanly when closed.
source "$(dirname "$0")/lib.sh"

e2e_start_window_manager
e2e_start_editor
window=$(e2e_editor_window)
e2e_wait_geometry "$window" 640x480
# Pixels of the page: header and footer well of the background (image 200), the overview panel (image 402).
e2e_wait_pixels "$window" 5 5 30,32,35 10 200 54,57,62 100 448 19,20,24
e2e_activate_window "$window"
xdotool key --clearmodifiers alt+F4
e2e_wait_editor_exit
echo "window test passed"
