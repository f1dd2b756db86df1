#!/usr/bin/env bash
# File names as a user types them: spaces, accents and long paths in the save
# name and in the file selector; a save or a load that fails says why on the
# bottom row; a picture taller than the page is cut with a word about it.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
send A
wait_for '^A'

# A name with a space and an accent, stored in UTF-8.
save_as i
wait_for 'Enter Filename'
send -l 'my picture é'
send Enter
finish_save 'my picture é\.ASC saved, with 1 lines\.'
[[ -f "$WORK/my picture é.ASC" ]] || fail "no 'my picture é.ASC' in $WORK: $(ls "$WORK")"

# Enter on no name is refused: the field waits for one.
save_as i
wait_for 'Enter Filename'
send Enter
sleep 0.3
screen | grep -q 'Enter Filename' || fail "an empty name was taken"
# A folder that does not exist: the bottom row says so.
send -l 'missing/pic'
send Enter
finish_save 'missing/pic\.ASC not saved: no such folder\.'
[[ ! -e "$WORK/.ASC" ]] || fail "a hidden .ASC was written"

# A path longer than the input line shows, with spaces and accents: it loads,
# and the selector shows the folder it lists.
deep="$WORK/a folder with a long name éèà/$(printf 'x%.0s' $(seq 60))"
mkdir -p "$deep"
printf '\e[1;33mLONG PATH LOADED' > "$deep/the picture.ans"
send M-l
wait_for 'F1='
screen | grep -qF "$WORK/" || fail "the selector does not show its folder"
send -l "$deep/the picture.ans"
send Enter
wait_for '^LONG PATH LOADED'

# A file that is not there: not loaded, and the bottom row says why.
send M-l
wait_for 'F1='
send -l 'nothing here.ans'
send Enter
wait_for 'nothing here\.ans not loaded: no such file\.'
send Enter
wait_for 'Page:1'
screen | grep -q '^LONG PATH LOADED' || fail "the picture changed after a failed load"

# Taller than the page: the top 1000 lines, and the bottom row says where it was cut.
for i in $(seq 1001); do printf 'row %d\r\n' "$i"; done > "$WORK/tall.ans"
send M-l
wait_for 'F1='
send -l 'tall.ans'
send Enter
wait_for 'tall\.ans loaded, cut at line 1000\.'
screen | grep -Eq '^row 1 *$' || fail "the picture does not show with the message"
send Enter
wait_gone 'cut at line'
wait_for 'Page:1'

quit_editor
echo "PASS: file_names_test"
