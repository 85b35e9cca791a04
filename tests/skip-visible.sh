#!/usr/bin/env bash
# Runs one Qt Test program and tells CTest about skipped functions: a run
# that passed but skipped something ends with 77, which CTest shows as
# "Skipped" (a failure stays a failure).
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
rc=${PIPESTATUS[0]}
if [ "$rc" -eq 0 ] && grep -q '^SKIP   :' "$out"; then
  exit 77
fi
exit "$rc"
