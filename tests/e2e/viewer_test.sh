#!/usr/bin/env bash
# The viewer as a user meets it, in tmux (which answers no graphics query, so
# the frame shows as symbols): a real picture loaded, Alt+V, F2, Down, P, Escape.
# The PNG written beside the picture holds that view pixel for pixel, and the
# editor's screen is back exactly as it was, colours included (as they show).
source "$(dirname "$0")/e2e_lib.sh"
PNG_SAME=${2:?usage: $0 path/to/vellumax path/to/vx_png_same}

start_shell 25
mkdir "$WORK/broken"
echo 'not a library' >"$WORK/broken/libchafa.so.0"
send "cd '$WORK' && LD_LIBRARY_PATH='$WORK/broken' '$VELLUMAX'" Enter
wait_for 'Page:1'
send M-v
wait_for '^The viewer cannot show pictures: .*libchafa'
wait_for '^320x200  lines 1-100 of 1000 '
send Escape
wait_for 'Page:1'
send -l 'still here'
wait_for 'still here'
quit_editor
tmux -L "$SOCKET" kill-server

# No readlink -f: without the corpus beside the project its folder does not
# exist, and the test skips.
CORPUS="$(cd "$(dirname "$0")" && pwd)/../../../shared/corpus"
PICTURE="$CORPUS/ansilove/examples/fil-ping.ans"
GOLDEN="$(dirname "$0")/../viewer/golden/fil-ping-640-down.png"
[[ -f "$PICTURE" ]] || { echo "SKIP: no corpus at $CORPUS"; exit 0; }

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
cp "$PICTURE" "$WORK/picture.ans"
send M-l
wait_for 'F1='
send -l picture.ans
send Enter
wait_for 'francis'
wait_for 'Page:1'
before=$(screen_shown)

send M-v
wait_for '^320x200  lines 1-100 of 1000 '
send F2
wait_for '^640x400  lines 1-200 of 1000 '
send Down
wait_for '^640x400  lines 3-202 of 1000 '
send p
wait_for "^View saved as $WORK/picture\\.png"
[[ -f "$WORK/picture.png" ]] || fail "no picture.png in $WORK: $(ls "$WORK")"
"$PNG_SAME" "$GOLDEN" "$WORK/picture.png" || fail "picture.png is not the 640 x 400 view one step down"

send Escape
wait_gone 'View saved as'
wait_for 'Page:1'
after=$(screen_shown)
if [[ "$after" != "$before" ]]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "the editor's screen is not back as it was"
fi

quit_editor
echo "PASS: viewer_test"
