# What the benchmark scripts that set vellumax against Debian's ansilove share:
# the program and the shared corpus from the command line, a skip when either
# the corpus or ansilove is missing, and a temporary folder OUT removed at the
# end. Sourced with the script's own usage and the folder's name, after
# VELLUMAX and CORPUS are set:
#   source "$(dirname "$0")/bench_lib.sh"; bench_start NAME
set -euo pipefail

bench_start() {
  if [[ ! -f $CORPUS/MANIFEST.tsv ]]; then
    echo "skipped: no corpus at $CORPUS"
    exit 0
  fi
  if ! command -v ansilove >/dev/null; then
    echo "skipped: ansilove is not installed (scripts/setup --bench installs it)"
    exit 0
  fi
  OUT=$(mktemp -d "${TMPDIR:-/tmp}/vellumax-$1-XXXXXX")
  trap 'rm -rf "$OUT"' EXIT
}
