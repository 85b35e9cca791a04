#!/usr/bin/env bash
# Validates the desktop entry (desktop-file-validate) or the AppStream
# metadata (appstreamcli, offline). Usage: check-desktop-files.sh desktop|metainfo FILE
set -euo pipefail
kind=$1 file=$2
case $kind in
  desktop) tool=desktop-file-validate; args=("$file") ;;
  metainfo) tool=appstreamcli; args=(validate --no-net "$file") ;;
  *) echo "check-desktop-files: unknown kind $kind" >&2; exit 2 ;;
esac
if ! command -v "$tool" >/dev/null; then
  echo "SKIP: $tool is not installed (run scripts/install-deps.sh)"
  exit 77
fi
[ -f "$file" ] || { echo "check-desktop-files: $file is missing (build the project first)" >&2; exit 1; }
# desktop-file-validate prints its findings and still exits 0 on mere hints;
# any line it prints that is an error or a warning fails the check.
out=$("$tool" "${args[@]}" 2>&1) || { echo "$out"; exit 1; }
echo "$out"
if [ "$kind" = desktop ] && grep -qE "error:|warning:" <<<"$out"; then
  exit 1
fi
