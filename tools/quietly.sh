#!/usr/bin/env bash
# quietly.sh LOG COMMAND...: runs COMMAND with all its output in LOG; only when it fails is the
# end of LOG shown, so a build that works says nothing.
set -uo pipefail
log="$1"
shift
mkdir -p "$(dirname "$log")"
if ! "$@" >"$log" 2>&1; then
  echo "failed: $*" >&2
  echo "the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
