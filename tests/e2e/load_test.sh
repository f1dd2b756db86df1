#!/usr/bin/env bash
# Load a real ANSI picture through the file selector as a user does (Alt+L, its
# path typed, Enter): the picture shows; then save it as binary: the file on disk
# holds the loaded cells and the picture's SAUCE record.
source "$(dirname "$0")/e2e_lib.sh"

CORPUS=$(readlink -f "$(dirname "$0")/../../../shared/corpus")
PICTURE="$CORPUS/ansilove/examples/burps/bs-ansilove.ans"
[[ -f "$PICTURE" ]] || { echo "SKIP: no corpus at $CORPUS"; exit 0; }

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'

# The selector takes at most 62 typed characters, fewer than the corpus path may
# have, so the picture is typed by its name from its own folder.
cp "$PICTURE" "$WORK/picture.ans"
send M-l
wait_for 'F1='
send -l picture.ans
send Enter
# The second picture line holds the word "ansi" after a full block (0xDB).
wait_for '█ ansi'
wait_for 'Page:1'
# Its SAUCE record has the iCE flag: the editor shows bright backgrounds.
wait_for ' iColor '

save_as b
wait_for 'Enter Filename'
# The guessed name (the picture's with the binary extension) is replaced.
for _ in $(seq 40); do send BSpace; done
send -l loaded
send Enter
finish_save 'loaded\.BIN saved, with [0-9]+ lines\.'
lines=$(grep -oE 'with [0-9]+' <<<"$SAVE_REPORT" | grep -oE '[0-9]+')

saved="$WORK/loaded.BIN"
[[ -f "$saved" ]] || fail "no loaded.BIN in $WORK: $(ls "$WORK")"
# The picture's SAUCE record went with it: the load switched the page's record
# on, so the rows are followed by the record's 128 bytes.
[[ "$(tail -c 128 "$saved" | head -c 7)" == SAUCE00 ]] || fail "the picture's SAUCE record does not end the file"
size=$(( $(stat -c %s "$saved") - 128 ))
(( size % 160 == 0 && size >= 160 * 23 )) || fail "binary size $size is not whole 80-column rows of the picture"
(( size == lines * 160 )) || fail "binary size $size is not the $lines lines reported"

# The first row: 59 empty cells (the cursor moved right over them), then three
# half blocks (0xDC) in grey, bright white and magenta. The second row starts
# with 16 empty cells, then a light shade (0xB0) in dark grey.
hex() { od -An -v -tx1 -j "$1" -N "$2" "$saved" | tr -d ' \n'; }
expected_blank=$(for _ in $(seq 59); do printf '0007'; done)
[[ "$(hex 0 118)" == "$expected_blank" ]] || fail "first row start: $(hex 0 118)"
[[ "$(hex 118 6)" == "dc07dc0fdc05" ]] || fail "first row blocks: $(hex 118 6)"
[[ "$(hex 192 2)" == "b008" ]] || fail "second row shade: $(hex 160 40)"
# The word seen on the screen is in the file too, on the second row.
[[ "$(hex 160 160)" =~ 61..6e..73..69.. ]] || fail "the word 'ansi' is not on the second row of the file"

quit_editor
echo "PASS: load_test"
