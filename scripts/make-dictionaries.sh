#!/usr/bin/env bash
# Makes the six dictionaries in <application folder>/data. An existing
# dictionary file is never overwritten: it may hold the user's own edits.
# To make one anew on purpose, delete it first or run lexara-import --rebuild.
#   EnCz   English - Czech     Debian's dict-freedict-eng-ces (dictd)
#   UniCz  foreign words       Debian's stardict-czech, "Slovník cizích slov" (StarDict)
#   FrCz, DeCz, ItCz, SpCz     our own lists in resources/wordlists/<code>.tsv
# What each import left out or cut is listed in <app>/import-reports/<code>.txt.
set -euo pipefail
# Usage: make-dictionaries.sh [APP_FOLDER [IMPORTER]]; the importer defaults
# to the one in the application folder. Relative paths are taken from the
# caller's folder; without arguments the application folder is build/ of the
# repository.
repo=$(cd "$(dirname "$0")/.." && pwd)
absolute() { case "$1" in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
app=$(absolute "${1:-$repo/build}")
importer=$(absolute "${2:-$app/lexara-import}")
cd "$repo"
mkdir -p "$app/data"
if [ ! -x "$importer" ]; then
  echo "make-dictionaries: $importer is not built yet; no dictionaries made" >&2
  exit 0
fi
mkdir -p "$app/import-reports"

declare -A source=(
  [EnCz]=/usr/share/dictd/freedict-eng-ces.index
  [UniCz]=/usr/share/stardict/dic/czech-cizi.ifo
  [FrCz]=resources/wordlists/FrCz.tsv
  [DeCz]=resources/wordlists/DeCz.tsv
  [ItCz]=resources/wordlists/ItCz.tsv
  [SpCz]=resources/wordlists/SpCz.tsv
)

failed=0
for code in EnCz FrCz DeCz ItCz SpCz UniCz; do
  target="$app/data/$code.mdb"
  if [ -e "$target" ]; then
    echo "make-dictionaries: $target exists, kept as it is"
    continue
  fi
  input=${source[$code]}
  if [ ! -f "$input" ]; then
    echo "make-dictionaries: $code: $input is missing (run scripts/install-deps.sh)" >&2
    failed=1
    continue
  fi
  if ! "$importer" --new --report "$app/import-reports/$code.txt" "$input" "$target"; then
    echo "make-dictionaries: $code was not made" >&2
    failed=1
  fi
done
exit $failed
