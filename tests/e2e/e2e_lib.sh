# Helpers for end-to-end tests: the real program in a tmux pane, read as a person
# would read the screen. Each test runs its own tmux server and temporary home.
set -euo pipefail

VELLUMAX=${1:?usage: $0 path/to/vellumax}
VELLUMAX=$(readlink -f "$VELLUMAX")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellumax-e2e-XXXXXX")
SOCKET="vx-e2e-$$"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$HOME"

cleanup() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  # The pane's shell may still be writing its history into the home folder as
  # it ends: a second try removes what it wrote.
  rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK"; }
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  # A test that never started its terminal (or whose terminal is gone) has no
  # screen to show: only what failed is said.
  if tmux -L "$SOCKET" has-session 2>/dev/null; then
    echo "---- screen ----" >&2
    screen >&2 2>/dev/null || true
  fi
  exit 1
}

# Starts a shell in an 80 x ROWS pane with a prompt that tests can wait for.
start_shell() {
  local rows=${1:-25}
  tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y "$rows" \
    "env -i HOME='$HOME' XDG_CONFIG_HOME='$XDG_CONFIG_HOME' TERM=tmux-256color COLORTERM=truecolor LANG=C.UTF-8 PATH='$PATH' SHELL=/bin/bash PS1='e2e\$ ' bash --norc --noprofile"
  tmux -L "$SOCKET" set -sg escape-time 10
  wait_for 'e2e\$'
}

send() { tmux -L "$SOCKET" send-keys "$@"; }
# The pane as text.
screen() { tmux -L "$SOCKET" capture-pane -p; }
# The pane with its colours as escape sequences.
screen_colours() { tmux -L "$SOCKET" capture-pane -p -e; }
# The pane as a person sees it: each character with its colours, except those
# that do not show (a space's foreground, a full block's background), which
# the editor leaves as the terminal happens to have them.
# Trailing spaces are kept (-N): tmux would drop them only where no colour
# change comes after them, which depends on the colours that do not show.
screen_shown() {
  tmux -L "$SOCKET" capture-pane -p -e -N | LC_ALL=C awk -f "$(dirname "${BASH_SOURCE[0]}")/screen_shown.awk"
}

# Waits up to 10 seconds until a line of the pane matches the extended regex
# ("shown") or until none does ("gone").
await_pane() {
  local pattern=$1 want=$2 now tries=0
  while :; do
    if screen | grep -Eq -- "$pattern"; then now=shown; else now=gone; fi
    [[ $now == "$want" ]] && return 0
    tries=$((tries + 1))
    ((tries < 100)) || fail "timed out waiting for /$pattern/ to be $want"
    sleep 0.1
  done
}
wait_for() { await_pane "$1" shown; }
wait_gone() { await_pane "$1" gone; }

# Alt+S and a format key, then pairs of a question and the key answering it.
save_as() {
  local format=$1; shift
  send M-s
  wait_for 'Save In Which Format\?'
  send "$format"
  while (($# >= 2)); do
    wait_for "$1"
    send "$2"
    shift 2
  done
}

# Waits for a save's report (an extended regex), keeps its line in SAVE_REPORT
# and answers the key the report waits for: back at the editor.
finish_save() {
  wait_for "$1"
  SAVE_REPORT=$(screen | grep -E -- "$1")
  send Enter
  wait_for 'Page:1'
}

# Alt+X, yes, and no to saving a modified page: back at the shell prompt.
quit_editor() {
  send M-x
  wait_for 'Exit Vellumax\?'
  send y
  local tries=0
  until screen | grep -Eq 'e2e\$ ?$'; do
    if screen | grep -q 'Save Now?'; then send n; fi
    tries=$((tries + 1))
    ((tries < 100)) || fail "the editor did not end"
    sleep 0.1
  done
}
