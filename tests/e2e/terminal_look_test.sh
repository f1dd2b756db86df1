#!/usr/bin/env bash
# What a picture looks like where it is shown, as a user meets it in tmux: a
# block put on tmux's clipboard with Y (OSC 52), and Alt+Q's preview of a dense
# picture in a window wider than 80 columns, its full rows joined as a wider
# terminal joins them, with what the file relies on on the last row.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
tmux -L "$SOCKET" set -g set-clipboard on
tmux -L "$SOCKET" resize-window -x 120 -y 30 2>/dev/null || tmux -L "$SOCKET" resize-pane -x 120 -y 30
printf '\e[0m\e[1;33;44mAB\e[0m\r\n\e[31mcd\e[0m\r\n' >"$WORK/small.ans"
send "cd '$WORK' && '$VELLUMAX' small.ans" Enter
wait_for 'Page:1'
send M-b Right Down
send y
wait_for 'copied to the clipboard'
clip=$(tmux -L "$SOCKET" show-buffer | od -An -c | tr -d '\n' | tr -s ' ')
[[ $clip == *'033 [ 0 m 033 [ 1 ; 3 3 ; 4 4 m A B 033 [ 0 m \r \n 033 [ 3 1 m c d 033 [ 0 m \r \n'* ]] ||
  fail "the clipboard holds '$clip'"
send Space

# A full row of 80 cells then a short one: on 120 columns they share a row.
{
  printf '\e[0m'
  printf 'x%.0s' $(seq 80)
  printf 'joined\r\nnext\r\n'
} >"$WORK/wide.ans"
send M-l
wait_for 'F1='
send -l wide.ans
send Enter
wait_for '^joined'
send M-q
wait_for 'Ansi file, 120 columns wide: relies on 80-column wrap. Press a key.'
screen | grep -q '^x\{80\}joined$' || fail "the preview does not join the full row"
send Space
wait_gone 'Press a key.$'
wait_for 'Page:1'

# A picture pasted through tmux (bracketed) floats at the cursor; S stamps it
# there and the saved cells hold it.
send M-c; wait_for 'CLEAR SCREEN'; send y
wait_gone '^joined'
tmux -L "$SOCKET" set-buffer -b picture "$(printf '\e[0;31m\xe2\x96\x88A\e[0m\r\n\e[1;44mB\e[0m')"
send Down Right Right
wait_for '\(  3,   2\)'
tmux -L "$SOCKET" paste-buffer -p -b picture
wait_for '^COPY OVER'
send s Escape
wait_for 'Page:1'
save_as b
wait_for 'Enter Filename'
send "$WORK/pasted" Enter
finish_save 'pasted\.BIN saved'
cells=$(od -An -tx1 -j $((160 + 4)) -N 6 "$WORK/pasted.BIN" | tr -d ' \n')
[[ $cells == db0441040007 ]] || fail "the pasted row was saved as $cells"
cells=$(od -An -tx1 -j $((320 + 4)) -N 2 "$WORK/pasted.BIN" | tr -d ' \n')
[[ $cells == 421f ]] || fail "the pasted second row was saved as $cells"
quit_editor
echo "PASS: terminal_look_test"
