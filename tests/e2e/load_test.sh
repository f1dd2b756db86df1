#!/usr/bin/env bash
# Load an ANSI picture through the file selector as a user does (Alt+L, its name
# typed, Enter): the picture shows; then save it as binary: the file on disk
# holds the loaded cells, and the picture's SAUCE record when it had one. The
# picture is a real one from the art corpus when that lies beside the source,
# else the loaders' own fixture, so that the test runs in any checkout.
source "$(dirname "$0")/e2e_lib.sh"

HERE=$(cd "$(dirname "$0")" && pwd)
CORPUS_PICTURE="$HERE/../../../shared/corpus/ansilove/examples/burps/bs-ansilove.ans"
FIXTURE_PICTURE="$HERE/../formats/fixtures/colours-moves-wrap.ans"

# Bytes of the saved file as hex: offset, count.
hex() { od -An -v -tx1 -j "$1" -N "$2" "$SAVED" | tr -d ' \n'; }
# `count` copies of a cell's hex.
cells() { local i; for ((i = 0; i < $2; i++)); do printf '%s' "$1"; done; }
# The hex of `text`'s characters, each in the attribute `attribute` (two hex digits).
text_cells() { local i; for ((i = 0; i < ${#1}; i++)); do printf '%02x%s' "'${1:i:1}" "$2"; done; }

# The corpus picture: its second line holds the word "ansi" after a full block
# (DBh); its SAUCE record has the iCE flag, so the editor shows bright
# backgrounds, and the record goes with the saved picture. The first row: 59
# empty cells (the cursor moved right over them), then three half blocks (DCh)
# in grey, bright white and magenta. The second row starts with 16 empty cells,
# then a light shade (B0h) in dark grey.
corpus_shown='█ ansi'
check_corpus_file() {
  ((SIZE >= 160 * 23)) || fail "binary size $SIZE is short of the picture's 23 rows"
  [[ "$(hex 0 118)" == "$(cells 0007 59)" ]] || fail "first row start: $(hex 0 118)"
  [[ "$(hex 118 6)" == "dc07dc0fdc05" ]] || fail "first row blocks: $(hex 118 6)"
  [[ "$(hex 192 2)" == "b008" ]] || fail "second row shade: $(hex 160 40)"
  # The word seen on the screen is in the file too, on the second row.
  [[ "$(hex 160 160)" =~ 61..6e..73..69.. ]] || fail "the word 'ansi' is not on the second row of the file"
}

# The fixture (tests/formats/fixtures/README.md): colours, a cursor move right,
# a row of 80 red full blocks that wraps into "wrapped", then cells placed by
# cursor position, down, left and up moves. It has no SAUCE record and blinks.
fixture_shown='^wrapped {32}\*'
check_fixture_file() {
  ((SIZE == 160 * 5)) || fail "binary size $SIZE is not the picture's 5 rows"
  [[ "$(hex 0 34)" == "$(text_cells Vellumax 0e)$(cells 0007 5)$(text_cells blue 17)" ]] ||
    fail "first row: $(hex 0 34)"
  [[ "$(hex 160 160)" == "$(cells db04 80)" ]] || fail "second row, the red blocks: $(hex 160 160)"
  [[ "$(hex 320 14)" == "$(text_cells wrapped 02)" ]] || fail "third row, the wrapped word: $(hex 320 14)"
  [[ "$(hex $((320 + 78)) 2)" == "2a0d" ]] || fail "the star placed at row 2, column 39: $(hex $((320 + 78)) 2)"
  [[ "$(hex $((480 + 76)) 8)" == "$(text_cells grey 78)" ]] || fail "fourth row, moved up: $(hex 480 160)"
  [[ "$(hex $((640 + 74)) 2)" == "21c3" ]] || fail "fifth row, moved down and left: $(hex 640 160)"
}

if [[ -f "$CORPUS_PICTURE" ]]; then
  PICTURE=$CORPUS_PICTURE SHOWN=$corpus_shown MODE=' iColor ' RECORD=yes CHECK=check_corpus_file
else
  echo "no art corpus beside the source: loading the fixture picture"
  PICTURE=$FIXTURE_PICTURE SHOWN=$fixture_shown MODE=' Color ' RECORD=no CHECK=check_fixture_file
fi

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'

# The picture is typed by its name from the test's own folder.
cp "$PICTURE" "$WORK/picture.ans"
send M-l
wait_for 'F1='
send -l picture.ans
send Enter
wait_for "$SHOWN"
wait_for 'Page:1'
wait_for "$MODE"

save_as b
wait_for 'Enter Filename'
# The guessed name (the picture's with the binary extension) is replaced.
for _ in $(seq 40); do send BSpace; done
send -l loaded
send Enter
finish_save 'loaded\.BIN saved, with [0-9]+ lines\.'
lines=$(grep -oE 'with [0-9]+' <<<"$SAVE_REPORT" | grep -oE '[0-9]+')

SAVED="$WORK/loaded.BIN"
[[ -f "$SAVED" ]] || fail "no loaded.BIN in $WORK: $(ls "$WORK")"
SIZE=$(stat -c %s "$SAVED")
# A picture's SAUCE record goes with it: the load switched the page's record
# on, so the rows are followed by the record's 128 bytes. Without one, the rows
# are all.
record=no
[[ "$(tail -c 128 "$SAVED" | head -c 7 | tr -d '\0')" == SAUCE00 ]] && record=yes
[[ $record == "$RECORD" ]] || fail "a SAUCE record ends the saved file: $record, expected $RECORD"
[[ $record == no ]] || SIZE=$((SIZE - 128))
((SIZE == lines * 160)) || fail "binary size $SIZE is not the $lines lines reported"
"$CHECK"

quit_editor
echo "PASS: load_test"
