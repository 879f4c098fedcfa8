# Without a display, or with one that cannot be opened, the editor says so in
# one line and exits with status 1.
set -euo pipefail

expect_one_line_and_status_1() {
  local status=0 output
  output=$("$@" 2>&1) || status=$?
  [ "$status" -eq 1 ] || { echo "FAIL: status $status for: $*"; exit 1; }
  [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || { echo "FAIL: not one line: $output"; exit 1; }
  echo "$output"
}

expect_one_line_and_status_1 env -u DISPLAY "$RQ5_EDITOR"
expect_one_line_and_status_1 env DISPLAY= "$RQ5_EDITOR"
expect_one_line_and_status_1 env DISPLAY=:4711 "$RQ5_EDITOR"
echo "display test passed"
