#!/usr/bin/env bash
# Typing undone a character at a time with Alt+R and redone with Alt+N, saved
# as binary: the file holds what is left. Then vellumax.conf: an unknown key
# named at start-up, and the classic undo, which typing gives up.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
send a b c d
wait_for '^abcd$'
send M-r
wait_for '^abc$'
send M-r
wait_for '^ab$'
send M-n
wait_for '^abc$'

save_as b
wait_for 'Enter Filename'
send picture Enter
finish_save 'picture\.BIN saved'
{
  printf 'a\x07b\x07c\x07'
  for _ in $(seq 77); do printf '\x00\x07'; done
} > "$WORK/expected.BIN"
cmp "$WORK/picture.BIN" "$WORK/expected.BIN" || fail "binary bytes: $(od -An -tx1 "$WORK/picture.BIN" | head -4)"
quit_editor

mkdir -p "$XDG_CONFIG_HOME/vellumax"
printf '# mine\nclassic undo = on\nsparkles = yes\n' > "$XDG_CONFIG_HOME/vellumax/vellumax.conf"
send "'$VELLUMAX'" Enter
wait_for '^  line 3: unknown setting "sparkles", ignored$'
wait_for 'Page:1'
send x y M-r
sleep 0.5
screen | grep -Eq '^xy$' || fail "the classic undo took back typing"
# Line 1 of the picture is the pane's line 2.
send M-i
sleep 0.5
[[ $(screen | sed -n 3p) == xy ]] || fail "the line was not inserted"
send M-r
sleep 0.5
[[ $(screen | sed -n 2p) == xy ]] || fail "the classic undo did not take back the inserted line"
quit_editor
echo "PASS: undo_test"
