# The window shows the page's offscreen at 640 x 480, drawn from the image archive
# through the decipher hook, and quits cleanly when closed.
source "$(dirname "$0")/lib.sh"

e2e_start_window_manager
e2e_editor_shows_its_page_and_closes
echo "window test passed"
