#!/usr/bin/env bash
# Without a terminal, or with an unusable TERM, the program says so in one line
# on stderr and fails, without writing a byte to standard output.
source "$(dirname "$0")/e2e_lib.sh"

check() {
  local what=$1; shift
  local out err rc=0
  out=$("$@" 2>"$WORK/err") || rc=$?
  err=$(cat "$WORK/err")
  ((rc != 0)) || fail "$what: exit code 0"
  [[ -z "$out" ]] || fail "$what: wrote to standard output: $out"
  [[ $(printf '%s\n' "$err" | wc -l) -eq 1 && -n "$err" ]] || fail "$what: expected one line on stderr, got: $err"
}

check "input not a terminal" bash -c "'$VELLUMAX' < /dev/null"
check "output not a terminal" bash -c "'$VELLUMAX' > /dev/null; exit \$?"
# "!RESET" needs no terminal: it stores the factory settings and says so, in a
# pipe and without TERM.
mkdir -p "$XDG_CONFIG_HOME/vellumax"
printf 'not a settings file' > "$XDG_CONFIG_HOME/vellumax/vellumax.cfg"
out=$(env -u TERM "$VELLUMAX" '!reset' < /dev/null 2>&1) || fail "!RESET without a terminal failed: $out"
[[ "$out" == "Configuration Reset!" ]] || fail "!RESET without a terminal printed: $out"
[[ $(stat -c %s "$XDG_CONFIG_HOME/vellumax/vellumax.cfg") -gt 19 ]] || fail "!RESET stored no settings"

start_shell 25
send "TERM=no-such-terminal '$VELLUMAX'; echo \"rc=\$?\"" Enter
wait_for 'rc=1'
screen | grep -Eq 'vellumax: .*' || fail "no message for an unusable TERM"
echo "PASS: bad_terminal_test"
