# The real file choosers: both start in the documents folder, then in the folder
# of the last confirmed choice; the save chooser proposes the caller's name and
# the editor asks before a file is replaced; cancelling and a path longer than the caller's
# 1,024-byte buffer choose nothing and leave the start folder as it was.
source "$(dirname "$0")/editor_lib.sh"

save_title="Please select the file you want to save\\.\\.\\."
open_title="Please select the file you want to load\\.\\.\\."

e2e_start_window_manager
e2e_private_home
mkdir -p "$HOME/Documents" "$e2e_tmp/other"
editor_start
editor_wait_ready >/dev/null

# Asks the test program for a chooser and waits until it can take keys; prints
# its window. Runs in a subshell: the caller sets the mark.
chooser() {
  echo "$*" >&7
  if [ "$1" = choose-save ]; then editor_wait_ready "$save_title"; else editor_wait_ready "$open_title"; fi
}

expect_outcome() {
  editor_wait_line "^(chosen|cancelled)"
  local got
  got=$(editor_lines_after_mark "^(chosen|cancelled)" | head -n 1)
  [ "$got" = "$1" ] || e2e_fail "expected '$1', the chooser gave '$got'"
}

# The proposed name in the documents folder, taken as it is.
editor_mark
window=$(chooser choose-save Rq5_all.Rq5_all "*.Rq5_all")
xdotool key Return
expect_outcome "chosen $HOME/Documents/Rq5_all.Rq5_all"

# The same name again, now that the file exists: replaced only after the
# editor's question, the one a name typed without its extension gets too.
touch "$HOME/Documents/Rq5_all.Rq5_all"
for answer in Escape Return; do
  editor_mark
  window=$(chooser choose-save Rq5_all.Rq5_all "*.Rq5_all")
  xdotool key Return
  question=$(editor_wait_ready "Question\\?")
  xdotool key "$answer"
  case "$answer" in
    Escape) expect_outcome "cancelled" ;;
    Return) expect_outcome "chosen $HOME/Documents/Rq5_all.Rq5_all" ;;
  esac
done

# A typed full path elsewhere; from then on both choosers start there.
editor_mark
window=$(chooser choose-save Rq5_all.Rq5_all "*.Rq5_all")
editor_type_file_name "$window" "$e2e_tmp/other/mine.Rq5_all"
expect_outcome "chosen $e2e_tmp/other/mine.Rq5_all"
touch "$e2e_tmp/other/mine.Rq5_all"
editor_mark
window=$(chooser choose-open "*.Rq5_all")
editor_type_file_name "$window" mine.Rq5_all
expect_outcome "chosen $e2e_tmp/other/mine.Rq5_all"

editor_mark
window=$(chooser choose-open "*.Rq5_all")
xdotool key Escape
expect_outcome "cancelled"

# A file whose full path needs more than 1,024 bytes.
long="$e2e_tmp"
while [ ${#long} -lt 1000 ]; do long="$long/$(printf 'f%.0s' $(seq 1 120))"; done
mkdir -p "$long"
touch "$long/long.Rq5_all"
editor_mark
window=$(chooser choose-open "*.Rq5_all")
editor_type_file_name "$window" "$long/long.Rq5_all"
expect_outcome "cancelled"
editor_mark
window=$(chooser choose-open "*.Rq5_all")
editor_type_file_name "$window" mine.Rq5_all
expect_outcome "chosen $e2e_tmp/other/mine.Rq5_all"

editor_signal TERM
editor_wait_exit
echo "chooser test passed"
