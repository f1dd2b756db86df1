#!/usr/bin/env bash
# The colour tools and the tab ruler by keys in a real terminal: the quick
# palette's arrows, the colour picker's typed numbers, and a tab stop set on the
# ruler that Tab then reaches; the setup screen switching to a wide canvas.
source "$(dirname "$0")/e2e_lib.sh"

# The colour escapes right before the first character $2 on pane row $1 (from 1).
style_of() {
  screen_colours | sed -n "$1p" | grep -Eo $'(\e\\[[0-9;]*m)+'"$2" | head -1 | cat -v
}

start_shell 25
send "'$VELLUMAX'" Enter
wait_for 'Page:1'

# Grey on black; the palette's Up Up Right makes it light blue on blue.
send Escape
wait_for 'Quick Palette'
send Up Up Right Enter
wait_gone 'Quick Palette'
send a
wait_for '^a'
style=$(style_of 2 a)
[[ $style == *'38;2;85;85;255'* && $style == *'48;2;0;0;170'* ]] || fail "the palette's colour is not light blue on blue: $style"

# The picker: foreground 12 (light red), background 4 (red), typed.
send M-a
wait_for 'Foreground:'
send 1 2 Enter
send 4 Enter
wait_for 'Page:1'
send b
wait_for '^ab'
style=$(style_of 2 b)
[[ $style == *'38;2;255;85;85'* && $style == *'48;2;170;0;0'* ]] || fail "the picker's colour is not light red on red: $style"

# A stop at column 4 on the ruler; Tab from column 1 stops there.
send M-t
wait_for 'Set/Clear'
wait_for '^\(1\)'
send Right Right Right s
wait_for '^\(4\)'
send Escape
wait_gone 'Set/Clear'
send Home Tab c
wait_for '^ab c'

# The setup screen switches the canvas to 160 columns; the editor comes back
# with it, after the question about the unsaved page.
send M-o
wait_for 'Save Now\?'
send n
wait_for 'Configuration'
wait_for '\[1/4\]'
send Enter
wait_for 'Screen Width +: +160'
send S
wait_for 'Save Now\?'
send n
wait_for 'Page:1'
send End End
wait_for '^\(160,   1\)'
quit_editor
echo "PASS: tools_test"
