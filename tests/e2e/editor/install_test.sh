# cmake --install into a staging folder: the program, its resources, the udev
# rule, the desktop entry and its icon land under the prefix, and the installed
# program finds its resources there and shows its page.
source "$(dirname "$0")/../lib.sh"

stage="$e2e_tmp/stage"
prefix=/usr/local
DESTDIR="$stage" cmake --install "$RQ5_BUILD_DIR" --prefix "$prefix" >"$e2e_tmp/install.log" 2>&1 ||
  e2e_fail "install failed: $(cat "$e2e_tmp/install.log")"
root="$stage$prefix"
for file in bin/rq5-editor share/rq5/Rq5.dat lib/udev/rules.d/70-rq5-velvaneth.rules \
  share/applications/rq5-editor.desktop share/icons/hicolor/128x128/apps/rq5-editor.png; do
  [ -f "$root/$file" ] || e2e_fail "not installed: $file"
done
[ -x "$root/bin/rq5-editor" ] || e2e_fail "the installed program is not executable"
grep -q '^Exec=rq5-editor$' "$root/share/applications/rq5-editor.desktop" || e2e_fail "the desktop entry does not start the editor"
grep -q '^Icon=rq5-editor$' "$root/share/applications/rq5-editor.desktop" || e2e_fail "the desktop entry names no icon"
grep -q 'TAG+="uaccess"' "$root/lib/udev/rules.d/70-rq5-velvaneth.rules" || e2e_fail "the udev rule gives no access"

e2e_start_window_manager
RQ5_EDITOR="$root/bin/rq5-editor"
e2e_editor_shows_its_page_and_closes
echo "install test passed"
