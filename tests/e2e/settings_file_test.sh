#!/usr/bin/env bash
# A FIFO in the settings file's place: the editor does not wait for it. The
# start-up report says the file cannot be used, the editor starts with the
# factory settings, and the FIFO is left as it was.
source "$(dirname "$0")/e2e_lib.sh"

mkdir -p "$XDG_CONFIG_HOME/vellumax"
settings="$XDG_CONFIG_HOME/vellumax/vellumax.cfg"
mkfifo "$settings"

start_shell 25
send "cd '$WORK' && '$VELLUMAX'" Enter
wait_for '^cannot be used \(it is not a regular file\): the factory settings apply\.'
wait_for 'Page:1'
quit_editor
[[ -p "$settings" ]] || fail "the FIFO was replaced"

# "!RESET" says it cannot store the settings there, and fails.
send "'$VELLUMAX' '!RESET'; echo \"rc=\$?\"" Enter
wait_for 'rc=1'
screen | grep -qF 'could not be written' || fail "!RESET does not say why it failed"
[[ -p "$settings" ]] || fail "the FIFO was replaced by !RESET"
echo "PASS: settings_file_test"
