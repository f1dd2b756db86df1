#!/usr/bin/env bash
# Shapes drawn by mouse drags as the terminal reports them (SGR reports): with
# Alt+W on, a drag draws a line from the press to the release; R straight
# after it makes the drag's shape a rectangle; the next drag draws a rectangle
# at once; ESC leaves.
source "$(dirname "$0")/e2e_lib.sh"

# One SGR mouse report: button code, column, row, M (press, motion) or m (release).
sgr() { send -H $(printf '\033[<%s;%s;%s%s' "$1" "$2" "$3" "$4" | od -An -tx1); }
# A left-button drag from one screen cell to another, released there.
drag() {
  sgr 35 "$1" "$2" M
  sgr 0 "$1" "$2" M
  sgr 32 "$3" "$4" M
  sgr 0 "$3" "$4" m
}

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
send M-w
wait_for '^SHAPE: Line  Rectangle  Box  Ellipse  ESC'

# Screen row 3 is canvas line 1: a line from column 3 to column 12.
drag 3 3 12 3
wait_for '^  ─{10}$'
# A slanted drag draws half-block pixels, then R makes it the rectangle.
drag 3 6 10 9
wait_for '^  ▀▄'
send r
wait_for 'Page:1'
wait_for '^  ┌──────┐$'
wait_for '^  │      │$'
wait_for '^  └──────┘$'
wait_gone '▀|▄'

# The next drag draws the rectangle chosen last; ESC then draws nothing more.
send M-w
wait_for '^SHAPE:'
drag 20 12 25 14
wait_for '^ {19}┌────┐$'
wait_for '^ {19}└────┘$'
send Escape
wait_for 'Page:1'

# Saved, the page holds the cells drawn.
save_as b
wait_for 'Enter Filename'
send shapes Enter
finish_save 'shapes\.BIN saved, with 13 lines\.'
# Line 1 (160 bytes a line) from column 2: ten single horizontal lines.
line1=$(od -An -tx1 -j $((160 + 4)) -N 20 "$WORK/shapes.BIN" | tr -s ' \n' ' ')
[[ $line1 == *"c4 07 c4 07 c4 07 c4 07 c4 07 c4 07 c4 07 c4 07 c4 07 c4 07"* ]] || fail "line 1 holds $line1"
corner=$(od -An -tx1 -j $((4 * 160 + 4)) -N 2 "$WORK/shapes.BIN" | tr -d ' \n')
[[ $corner == da07 ]] || fail "the rectangle's corner is $corner"

quit_editor
echo "PASS: shapes_test"
