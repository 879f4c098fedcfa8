# While a modal alert waits, timers of the timer set come due but fire nothing;
# once it is answered, the held one-shot and the repeating timer fire.
source "$(dirname "$0")/../e2e/lib.sh"

e2e_start_window_manager
e2e_start_probe modal-timer
# The backend has fired both timers during the wait before the alert is answered.
held=$(e2e_probe_line "timer=")
[ "$held" = "timer=held" ] || e2e_fail "a timer fired during the alert: $(cat "$e2e_probe_out")"

e2e_wait_ready "Question?" >/dev/null
xdotool key --clearmodifiers Return
answer=$(e2e_probe_line "answer=")
[ "$answer" = "answer=yes" ] || e2e_fail "expected answer=yes, the probe printed $answer"
e2e_wait_probe_exit

expected=$'timer=held\nanswer=yes'
[ "$(grep -v '^ready ' "$e2e_probe_out" | head -n 2)" = "$expected" ] || e2e_fail "wrong order: $(cat "$e2e_probe_out")"
grep -qx 'timer=fired id=1' "$e2e_probe_out" || e2e_fail "the one-shot timer never fired: $(cat "$e2e_probe_out")"
grep -qx 'timer=fired id=2' "$e2e_probe_out" || e2e_fail "the repeating timer never fired: $(cat "$e2e_probe_out")"
grep -q 'during-alert' "$e2e_probe_out" && e2e_fail "a timer fired during the alert: $(cat "$e2e_probe_out")"
echo "modal timer test passed"
