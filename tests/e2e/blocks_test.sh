#!/usr/bin/env bash
# Mark a block, copy it, flip it with V, stamp it twice, move another block,
# save as binary: the file holds the expected cells.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
# Line 1: a frame corner and "a"; line 2: "b" and the other corner.
send F1 a Enter b F2
wait_for '^b┐'
send Up Home
# The 2 x 2 block at the top-left corner, copied and mirrored left to right.
send M-b
wait_for '^BLOCK:'
send Right Down c
wait_for '^COPY OVER'
send V
send Right Right Right Right Right Right Right Right Right Right s
send Right Right Right Right Right s
wait_for '^┌a.{8}a┐.{3}a┐'
send Escape
wait_for 'Page:1'
# The original block moved three lines down.
send Home
send M-b
wait_for '^BLOCK:'
send Right Down m
wait_for '^MOVE OVER'
send Down Down Down s
wait_for 'Page:1'
wait_for '^┌a$'

save_as b
wait_for 'Enter Filename'
send picture Enter
finish_save 'picture\.BIN saved, with 5 lines\.'
blank() { for _ in $(seq "$1"); do printf '\x00\x07'; done; }
{
  # line 1: two blank cells, copies at columns 11 and 16
  blank 10; printf 'a\x07\xbf\x07'; blank 3; printf 'a\x07\xbf\x07'; blank 63
  # line 2
  blank 10; printf '\xda\x07b\x07'; blank 3; printf '\xda\x07b\x07'; blank 63
  # line 3: empty
  blank 80
  # lines 4 and 5: the moved block
  printf '\xda\x07a\x07'; blank 78
  printf 'b\x07\xbf\x07'; blank 78
} > "$WORK/expected.BIN"
cmp "$WORK/picture.BIN" "$WORK/expected.BIN" || fail "binary bytes: $(od -An -tx1 "$WORK/picture.BIN" | head -12)"

quit_editor
echo "PASS: blocks_test"
