#!/usr/bin/env bash
# A file named on the command line opens in the editor as Alt+L opens it; one
# that cannot be read is told before the editor screen, which then starts
# empty; the name is the page's, so killed after a change the recovery file
# carries it.
source "$(dirname "$0")/e2e_lib.sh"
FIXTURES="$(dirname "$(readlink -f "$0")")/../formats/fixtures"

# A name with a space and one that starts with '-' (given after "--").
cp "$FIXTURES/colours-moves-wrap.ans" "$WORK/my art.ans"
cp "$FIXTURES/binary-80-columns.bin" "$WORK/-dash.bin"
mkdir "$WORK/folder.ans"

start_shell 25
send "cd '$WORK' && '$VELLUMAX' 'my art.ans'" Enter
wait_for '^Vellumax +blue'
wait_for 'Page:1'
quit_editor
# The page was loaded, not changed: leaving asks nothing and writes nothing.
[[ -z $(ls "$XDG_CONFIG_HOME/vellumax" 2>/dev/null | grep '^recovered') ]] || fail "an unchanged page was kept"

send clear Enter
send "'$VELLUMAX' -- -dash.bin" Enter
wait_for 'Page:1'
screen | grep -q 'e2e\$' && fail "the editor did not start"
quit_editor

# Not there and not a file: each is named with its reason, then the editor runs.
for name in missing.ans folder.ans; do
  send clear Enter
  send "'$VELLUMAX' $name" Enter
  case $name in
    missing.ans) wait_for "^missing\.ans not loaded: no such file\.$" ;;
    folder.ans) wait_for "^folder\.ans not loaded: it is a folder\.$" ;;
  esac
  wait_for 'Page:1'
  quit_editor
done

# A change to the opened file, then SIGTERM: the recovery file is named after it.
send clear Enter
send "'$VELLUMAX' 'my art.ans'" Enter
wait_for 'Page:1'
send x
wait_for '^xellumax'
shell=$(tmux -L "$SOCKET" list-panes -F '#{pane_pid}' | head -n 1)
kill -TERM "$(ps -o pid= --ppid "$shell" | tr -d ' ' | head -n 1)"
wait_for 'e2e\$ ?$'
for _ in $(seq 50); do
  ls "$XDG_CONFIG_HOME/vellumax" 2>/dev/null | grep -q '^recovered-.*my art\.ans-page1\.bin$' && break
  sleep 0.1
done
ls "$XDG_CONFIG_HOME/vellumax" | grep -q '^recovered-.*my art\.ans-page1\.bin$' ||
  fail "no recovery file named after the picture: $(ls "$XDG_CONFIG_HOME/vellumax")"
echo "PASS: open_file_test"
