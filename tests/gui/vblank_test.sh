# A listener for the vertical blank is called on a window that has nothing to
# paint, and so is one added right after the last listener left.
source "$(dirname "$0")/../e2e/lib.sh"

e2e_start_window_manager
e2e_start_probe vblank
e2e_probe_line "vblank=first" >/dev/null
e2e_probe_line "vblank=second" >/dev/null
e2e_wait_probe_exit
echo "vertical blank test passed"
