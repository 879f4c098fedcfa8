# A modal alert of the real window is answered by the key the user presses.
# Arguments: the probe's scenario, the alert's title, the key, the outcome line expected.
source "$(dirname "$0")/../e2e/lib.sh"
scenario=$1 title=$2 key=$3 expected=$4

e2e_start_window_manager
e2e_start_probe "$scenario"
e2e_wait_ready "$title" >/dev/null
xdotool key --clearmodifiers "$key"
outcome=$(e2e_probe_line "${expected%%=*}=")
[ "$outcome" = "$expected" ] || e2e_fail "expected $expected, the probe printed $outcome"
e2e_wait_probe_exit
echo "alert test passed: $title answered with $key gives $outcome"
