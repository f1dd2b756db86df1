#!/usr/bin/env bash
# The start-up report, the help pages turned both ways, a page switch that keeps
# both pages, clear screen answered both ways, and the exit screen left in the
# scrollback with a working shell below it.
source "$(dirname "$0")/e2e_lib.sh"

start_shell 25
send "'$VELLUMAX'" Enter
wait_for 'Page:1'
# The report shows for a second before the editor's screen; the terminal keeps
# it as the main screen behind the editor's, where a loaded machine cannot
# miss it.
report=$(tmux -L "$SOCKET" capture-pane -a -p)
for line in '^Vellumax v1\.2$' '^Base memory [0-9]+ bytes\.$' \
  '^(XMS Available, v3\.0  \([0-9]+K\)|No XMS Available\.)$' '^VGA graphic card detected\.$' \
  '^(Microsoft or compatable mouse detected\.|No mouse detected\.)$'; do
  grep -Eq -- "$line" <<<"$report" || fail "the start-up report lacks /$line/: $report"
done

send M-h
wait_for 'H E L P'
wait_for '\[1/4\]'
screen | grep -q 'EDITING KEYS' || fail "help page 1 text"
send PageDown
wait_for '\[2/4\]'
send PageDown; wait_for '\[3/4\]'
send PageDown; wait_for '\[4/4\]'
send PageDown; wait_for '\[5/6\]'
screen | grep -q 'DRAWING TOOLS' || fail "help page 5 text"
send PageDown; wait_for '\[6/6\]'
screen | grep -q "TODAY'S TERMINALS" || fail "help page 6 text"
send PageDown; wait_for '\[1/4\]'
send PageUp; wait_for '\[6/6\]'
send Escape
wait_gone 'H E L P'
wait_for 'Page:1'

# Page 1 gets "one", page 2 "two"; each survives the switch.
send o n e
wait_for '^one'
send M-e
wait_for 'Swap To Page \(1-2\)\?'
send 2
wait_for 'Page:2'
screen | grep -q '^one' && fail "page 2 shows page 1's cells"
send t w o
wait_for '^   two'
send M-e; wait_for 'Swap To Page'; send 1
wait_for 'Page:1'
wait_for '^one'

send M-c
wait_for 'CLEAR SCREEN\? \(Y/N\)'
send n
wait_for 'Page:1'
screen | grep -q '^one' || fail "clear screen answered no cleared the page"
send M-c; wait_for 'CLEAR SCREEN'; send y
wait_gone '^one'

quit_editor
screen | grep -q 'Vellumax' || fail "no exit screen in the scrollback"
send "echo shell-works" Enter
wait_for '^shell-works$'
echo "PASS: screens_test"
