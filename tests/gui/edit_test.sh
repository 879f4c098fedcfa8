# An in-place text field over the real window takes the real keyboard; Return
# ends the edit. Argument: commit (typed text with spaces around it is committed
# cleaned), tab (Tab ends the edit as Return does) or cancel (a cleared field
# commits nothing and cancels at the host's next press).
source "$(dirname "$0")/../e2e/lib.sh"
case=$1

e2e_start_window_manager
e2e_start_probe edit
window=$(e2e_wait_ready "Rq5 probe")
# A press into the text opens the field.
xdotool mousemove --window "$window" 320 240 click 1
opened=$(e2e_probe_line "edit=")
[ "$opened" = "edit=open" ] || e2e_fail "the field did not open with the focus: $opened"

case $case in
  commit)
    xdotool type --clearmodifiers --delay 30 "  My Rq5  "
    xdotool key --clearmodifiers Return
    outcome=$(e2e_probe_line "commit=")
    [ "$outcome" = "commit=My Rq5" ] || e2e_fail "expected commit=My Rq5, the probe printed $outcome"
    ;;
  tab)
    xdotool type --clearmodifiers --delay 30 "Bass"
    xdotool key --clearmodifiers Tab
    outcome=$(e2e_probe_line "commit=")
    [ "$outcome" = "commit=Bass" ] || e2e_fail "expected commit=Bass, the probe printed $outcome"
    ;;
  cancel)
    # The field opens with its text selected: one BackSpace clears it.
    xdotool key --clearmodifiers BackSpace Return
    closed=$(e2e_probe_line "edit=closed")
    [ -n "$closed" ] || e2e_fail "Return did not end the edit"
    grep -q '^commit=' "$e2e_probe_out" && e2e_fail "an empty field committed: $(cat "$e2e_probe_out")"
    xdotool mousemove --window "$window" 20 20 click 1
    e2e_probe_line "cancel" >/dev/null
    ;;
  *)
    e2e_fail "unknown case $case"
    ;;
esac
e2e_wait_probe_exit
grep -q '^commit=' "$e2e_probe_out" && grep -q '^cancel' "$e2e_probe_out" && e2e_fail "both a commit and a cancel: $(cat "$e2e_probe_out")"
echo "edit test passed: $case"
