# A click that Xlib read off the connection while waiting for a reply, outside the
# loop's own reading, is handled although nothing else comes to wake the loop.
source "$(dirname "$0")/../e2e/lib.sh"

e2e_start_window_manager
e2e_start_probe queued-press
e2e_wait_ready "Rq5 probe" >/dev/null
queued=$(e2e_probe_line "press=")
[ "$queued" = "press=queued" ] || e2e_fail "the click did not wait in Xlib's queue: $queued"
e2e_probe_line "press=handled" >/dev/null
e2e_wait_probe_exit
echo "queued press test passed"
