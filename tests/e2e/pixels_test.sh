#!/usr/bin/env bash
# Pixel mode with the mouse as terminals report it: a drag in SGR cell reports
# paints upper halves; after the terminal's answer that it reports pixels
# (mode 1016) and with the pane's size in pixels known, a press paints the
# half of the cell under the pointer.
source "$(dirname "$0")/e2e_lib.sh"

# One SGR mouse report: button code, column (or x), row (or y), M (press,
# motion) or m (release).
sgr() { send -H $(printf '\033[<%s;%s;%s%s' "$1" "$2" "$3" "$4" | od -An -tx1); }

start_shell 25
# The pane's size with 10 x 16 pixels a cell, as a graphical terminal tells it.
send "python3 -c 'import fcntl, struct, termios; fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack(\"HHHH\", 25, 80, 800, 400))'" Enter
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
send M-p
wait_for '^\(  1,   1\)  Pixel '

# Press on column 3 of the second picture row, drag to column 8, release.
sgr 35 3 3 M
sgr 0 3 3 M
sgr 32 5 3 M
sgr 32 8 3 M
sgr 0 8 3 m
# Away from the cursor, the stroke shows whole: six upper halves, no gap.
send Down Down Down
wait_for '^  ▀▀▀▀▀▀ *$'
wait_for '^\(  8,   6\)  Pixel '

# Cell reports only: the lower half is reached with the keys.
send Up Up Space Down Down
wait_for '^  ▀▀▀▀▀█ *$'

# The terminal says it reports pixels: a press in the lower half of column 12,
# row 6 (x 115, y 92) paints that half; one in the upper half of column 14 its
# upper half.
send -H $(printf '\033[?1016;1$y' | od -An -tx1)
sgr 35 115 92 M
sgr 0 115 92 M
sgr 0 115 92 m
sgr 35 135 84 M
sgr 0 135 84 M
sgr 0 135 84 m
sgr 35 300 300 M
wait_for '^ {11}▄ ▀ *$'

send Escape
wait_for '^\( *[0-9]+, *[0-9]+\)  Color '
quit_editor
echo "PASS: pixels_test"
