#!/usr/bin/env bash
# Unsaved work outlives the program: killed with SIGHUP or SIGTERM, or with its
# terminal closed, the editor writes each modified page to a new file in the
# settings folder before it gives the terminal back, says where it went, and
# the next start says where the files are. A page without changes leaves
# nothing behind. A block being moved is written back in place; a settings
# folder that cannot take the work passes it to the home folder.
source "$(dirname "$0")/e2e_lib.sh"

settings="$XDG_CONFIG_HOME/vellumax"

# The editor's process: the child of the pane's shell.
editor_pid() {
  local shell tries=0 pid
  shell=$(tmux -L "$SOCKET" list-panes -F '#{pane_pid}' | head -n 1)
  while :; do
    pid=$(ps -o pid= --ppid "$shell" | tr -d ' ' | head -n 1)
    [[ -n $pid ]] && { echo "$pid"; return; }
    tries=$((tries + 1))
    ((tries < 50)) || fail "no editor process under the shell"
    sleep 0.1
  done
}

# Waits until the folder holds `count` recovery files.
await_recovered() {
  local count=$1 tries=0
  until (($(ls "$settings" 2>/dev/null | grep -c '^recovered-.*\.bin$') == count)); do
    tries=$((tries + 1))
    ((tries < 100)) || fail "expected $count recovery files, found: $(ls "$settings" 2>/dev/null)"
    sleep 0.1
  done
}

# The bytes of the first `count` cells of a file, in hexadecimal.
first_cells() { head -c $((2 * $2)) "$1" | od -An -tx1 | tr -d ' \n'; }

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for 'Page:1'
pid=$(editor_pid)
kill -HUP "$pid"
wait_for 'e2e\$ ?$'
[[ ! -e $settings ]] || [[ -z $(ls "$settings" | grep '^recovered') ]] || fail "an unchanged page was written"

# Killed with SIGHUP: "hi" in grey on black on line 1 comes back.
send "'$VELLUMAX'" Enter
wait_for 'Page:1'
send h i
wait_for '^hi'
kill -HUP "$(editor_pid)"
wait_for 'e2e\$ ?$'
await_recovered 1
first=$(ls "$settings"/recovered-*-unnamed-page1.bin)
[[ $(first_cells "$first" 3) == 680769070007 ]] || fail "the recovery file holds $(first_cells "$first" 3)"
tail -c 128 "$first" | head -c 7 | grep -q 'SAUCE00' || fail "the recovery file has no SAUCE record"

# The next start names the file, then the editor runs; killed with SIGTERM
# after a change, it keeps that page too, under a new name.
send clear Enter
send "'$VELLUMAX'" Enter
wait_for '^Work not saved when Vellumax last ended was kept in:'
# The name is longer than a row: read with the wrapped rows joined.
tmux -L "$SOCKET" capture-pane -p -J | grep -qxF "  $first" || fail "the start-up report does not name $first"
# It waits for a key, which is neither echoed nor drawn.
wait_for '^Alt\+L lists them first\. Press a key to go on\.$'
sleep 1
screen | grep -q 'Page:1' && fail "the report did not wait for a key"
send x
wait_for 'Page:1'
screen | grep -q '^x' && fail "the key that ended the report was drawn"
send o k
wait_for '^ok'
kill -TERM "$(editor_pid)"
wait_for 'e2e\$ ?$'
await_recovered 2
[[ -e $first ]] || fail "the first recovery file is gone"
second=$(ls -t "$settings"/recovered-*.bin | head -n 1)
[[ $(first_cells "$second" 2) == 6f076b07 ]] || fail "the second recovery file holds $(first_cells "$second" 2)"

# The terminal closed under the editor: the window goes, the work stays.
send "'$VELLUMAX'" Enter
wait_for 'Press a key to go on'
send Space
wait_for 'Page:1'
send z
wait_for '^z'
tmux -L "$SOCKET" kill-server
await_recovered 3
# The hang-up signal that follows the closed terminal must not cut the work
# short: the file is listed for the next start too.
third=$(ls -t "$settings"/recovered-*.bin | head -n 1)
for _ in $(seq 50); do grep -qxF "$third" "$settings/recovered.list" 2>/dev/null && break; sleep 0.1; done
grep -qxF "$third" "$settings/recovered.list" || fail "the file written when the terminal closed is not listed"

# A block being moved when the hang-up comes: the file holds the page as ESC
# would leave it, "WORK", not the page with "WOR" lifted off.
start_shell 25
send clear Enter
send "'$VELLUMAX'" Enter
wait_for 'Press a key to go on'
send Space
wait_for 'Page:1'
send W O R K Left Left Left Left M-b Right Right m Right
wait_for '^ WOR'
kill -HUP "$(editor_pid)"
wait_for 'e2e\$ ?$'
await_recovered 4
moved=$(ls -t "$settings"/recovered-*.bin | head -n 1)
[[ $(first_cells "$moved" 4) == 57074f0752074b07 ]] || fail "the moved block's page holds $(first_cells "$moved" 4)"
# Where the work went, once the terminal is back.
wait_for '^Work not saved when Vellumax ended was kept in:'
tmux -L "$SOCKET" capture-pane -p -J | grep -qxF "  $moved" || fail "the editor did not say where the work went"

# The settings folder is a file: the work goes to the home folder, and the
# editor says so.
mv "$settings" "$settings.kept"
echo x >"$settings"
send clear Enter
send "'$VELLUMAX'" Enter
wait_for 'Page:1'
send h o m e
wait_for '^home'
kill -TERM "$(editor_pid)"
wait_for 'e2e\$ ?$'
for _ in $(seq 50); do ls "$HOME"/recovered-*.bin >/dev/null 2>&1 && break; sleep 0.1; done
at_home=$(ls "$HOME"/recovered-*-unnamed-page1.bin) || fail "no recovery file in the home folder"
[[ $(first_cells "$at_home" 4) == 68076f076d076507 ]] || fail "the file in the home folder holds $(first_cells "$at_home" 4)"
wait_for '^Work not saved when Vellumax ended was kept in:'
tmux -L "$SOCKET" capture-pane -p -J | grep -qxF "  $at_home" || fail "the editor did not say the work went to $at_home"
rm "$settings"
mv "$settings.kept" "$settings"
echo "PASS: recovery_test"
