# A configuration saved through the real chooser under the proposed name, with
# no documents folder, lands in the home folder with its extension, so Load
# lists it and loads it; a name typed without the extension gets it too, and a
# file of that name is replaced only when the user says yes, whether the name
# was typed with its extension or without.
source "$(dirname "$0")/editor_lib.sh"

save_title="Please select the file you want to save\\.\\.\\."
open_title="Please select the file you want to load\\.\\.\\."
save_button=(380 448)
load_button=(480 448)

e2e_start_window_manager
e2e_private_home
editor_start
window=$(editor_wait_ready)
editor_plug_and_wait_read RQ5-0001 First
editor_show_view "$window" 1

# The list is filled by a scan after the chooser shows: once the icon of its
# first row is drawn, that row is clicked and opened.
first_row_listed() {
  local shot="$e2e_tmp/chooser.png"
  import -window "$1" "$shot" 2>/dev/null || return 1
  e2e_last_seen=$(e2e_pixel "$shot" 38 94)
  [ "$e2e_last_seen" = "229,229,229" ]
}
open_first_row() {
  e2e_wait_until "the chooser to list a file" first_row_listed "$1"
  xdotool mousemove --window "$1" 300 94 click 1 key Return
  editor_wait_gone "$1"
}

# Opens the load chooser, which can only come once the command before has
# returned, and prints its window.
load_chooser() {
  editor_click "$window" "${load_button[@]}"
  editor_wait_ready "$open_title"
}

# The proposed name, taken with Return.
editor_mark
editor_click "$window" "${save_button[@]}"
chooser=$(editor_wait_ready "$save_title")
xdotool key Return
editor_wait_gone "$chooser"
chooser=$(load_chooser)
saved="$HOME/Rq5_midi.Rq5_midi"
[ "$(stat -c %s "$saved" 2>/dev/null)" = 112 ] || e2e_fail "not saved as $saved: $(ls -A "$HOME" | tr "\n" " ")"

# Loaded from the list: a pitch-bend range changed in the file's first row
# reaches the device with the configuration's rows.
bend=$(od -An -tu1 -j23 -N1 "$saved" | tr -d ' ')
new_bend=$((bend == 12 ? 13 : 12))
printf "\\x$(printf %02x "$new_bend")" | dd of="$saved" bs=1 seek=23 conv=notrunc status=none
editor_mark
open_first_row "$chooser"
editor_wait_line "^request RQ5-0001 write 3 0 00000000 [0-9a-f]{14}$(printf %02x "$new_bend")"

# A typed name without the extension.
editor_mark
editor_click "$window" "${save_button[@]}"
chooser=$(editor_wait_ready "$save_title")
editor_type_file_name "$chooser" mine
editor_wait_gone "$chooser"
chooser=$(load_chooser)
[ "$(stat -c %s "$HOME/mine.Rq5_midi" 2>/dev/null)" = 112 ] || e2e_fail "not saved as mine.Rq5_midi: $(ls -A "$HOME" | tr "\n" " ")"
[ ! -e "$HOME/mine" ] || e2e_fail "saved without the extension too"
xdotool key Escape
editor_wait_gone "$chooser"

# The same name again: "No" keeps the file, "Yes" replaces it.
echo old >"$HOME/mine.Rq5_midi"
for answer in Escape Return; do
  editor_mark
  editor_click "$window" "${save_button[@]}"
  chooser=$(editor_wait_ready "$save_title")
  editor_type_file_name "$chooser" mine
  question=$(editor_wait_ready "Question\\?")
  xdotool key "$answer"
  editor_wait_gone "$question"
  chooser=$(load_chooser)
  xdotool key Escape
  editor_wait_gone "$chooser"
  size=$(stat -c %s "$HOME/mine.Rq5_midi")
  case "$answer" in
    Escape) [ "$size" = 4 ] || e2e_fail "answered no, yet replaced ($size bytes)" ;;
    Return) [ "$size" = 112 ] || e2e_fail "answered yes, yet not replaced ($size bytes)" ;;
  esac
done

# The name typed with its extension, in capitals or as the file has it, gets the
# same question, and "No" keeps the file.
for typed in mine.Rq5_midi MINE.RQ5_MIDI; do
  echo old >"$HOME/$typed"
  editor_mark
  editor_click "$window" "${save_button[@]}"
  chooser=$(editor_wait_ready "$save_title")
  editor_type_file_name "$chooser" "$typed"
  question=$(editor_wait_ready "Question\\?")
  xdotool key Escape
  editor_wait_gone "$question"
  chooser=$(load_chooser)
  xdotool key Escape
  editor_wait_gone "$chooser"
  [ "$(cat "$HOME/$typed")" = old ] || e2e_fail "answered no, yet $typed was replaced"
  [ ! -e "$HOME/$typed.Rq5_midi" ] || e2e_fail "$typed got a second extension"
done

editor_signal TERM
editor_wait_exit
if grep -q '^violation' "$e2e_probe_out"; then
  e2e_fail "protocol violations: $(grep '^violation' "$e2e_probe_out")"
fi
echo "save name test passed"
