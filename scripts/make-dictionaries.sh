#!/usr/bin/env bash
# Makes the six dictionaries in <application folder>/data. An existing
# dictionary file is never overwritten: it may hold the user's own edits.
# To make one anew on purpose, delete it first or run lexara-import --rebuild.
#   EnCz   English - Czech     Debian's dict-freedict-eng-ces (dictd), its rows
#                              of one headword put best first by lexara-pivot
#   UniCz  foreign words       Debian's stardict-czech, "Slovník cizích slov" (StarDict)
#   FrCz, DeCz, ItCz, SpCz     our own lists in resources/wordlists/<code>.tsv,
#                              then the pairs lexara-pivot finds through English
#                              in Debian's FreeDict dictionaries
# What each import left out or cut is listed in <app>/import-reports/<code>.txt;
# the lists that lexara-pivot wrote are kept there too, as <code>.tsv.
set -euo pipefail
# Usage: make-dictionaries.sh [APP_FOLDER [IMPORTER]]; the importer defaults
# to the one in the application folder, lexara-pivot is taken from beside
# the importer. Relative paths are taken from the caller's folder; without
# arguments the application folder is build/ of the repository.
repo=$(cd "$(dirname "$0")/.." && pwd)
absolute() { case "$1" in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
app=$(absolute "${1:-$repo/build}")
importer=$(absolute "${2:-$app/lexara-import}")
pivot="$(dirname "$importer")/lexara-pivot"
cd "$repo"
mkdir -p "$app/data"
if [ ! -x "$importer" ]; then
  echo "make-dictionaries: $importer is not built yet (run scripts/build.sh); no dictionaries made" >&2
  exit 1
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

# The FreeDict dictionaries that lexara-pivot reads (scripts/install-deps.sh
# installs them). fra-deu is left out: its licence, CC-BY-SA 3.0, does not
# combine with the GPL of the English-Czech dictionary.
freedict=(deu-eng eng-deu fra-eng eng-fra ita-eng eng-ita spa-eng eng-spa ita-deu spa-deu eng-ces)

codes=(EnCz FrCz DeCz ItCz SpCz UniCz)
needPivot=0
for code in EnCz FrCz DeCz ItCz SpCz; do
  [ -e "$app/data/$code.mdb" ] || needPivot=1
done
if [ $needPivot = 1 ]; then
  missing=()
  for pair in "${freedict[@]}"; do
    [ -f "/usr/share/dictd/freedict-$pair.index" ] || missing+=("dict-freedict-$pair")
  done
  if [ ! -x "$pivot" ]; then
    echo "make-dictionaries: $pivot is not built; the word lists go in without the pairs found through English" >&2
  elif [ ${#missing[@]} -gt 0 ]; then
    echo "make-dictionaries: missing ${missing[*]} (run scripts/install-deps.sh); the word lists go in without the pairs found through English" >&2
  else
    # The lists stay beside the reports: they are what was imported.
    lists="$app/import-reports"
    echo "make-dictionaries: [0/6] finding translations through English (lexara-pivot, about a minute)"
    if "$pivot" --wordlists resources/wordlists "$lists"; then
      for code in EnCz FrCz DeCz ItCz SpCz; do
        source[$code]="$lists/$code.tsv"
      done
    else
      echo "make-dictionaries: lexara-pivot failed; the word lists go in without the pairs found through English" >&2
    fi
  fi
fi

failed=0
n=0
for code in "${codes[@]}"; do
  n=$((n + 1))
  target="$app/data/$code.mdb"
  if [ -e "$target" ]; then
    echo "make-dictionaries: [$n/6] $target exists, kept as it is"
    continue
  fi
  input=${source[$code]}
  if [ ! -f "$input" ]; then
    echo "make-dictionaries: $code: $input is missing (run scripts/install-deps.sh)" >&2
    failed=1
    continue
  fi
  echo "make-dictionaries: [$n/6] making $code"
  if ! "$importer" --new --report "$app/import-reports/$code.txt" "$input" "$target"; then
    echo "make-dictionaries: $code was not made" >&2
    failed=1
  fi
done
exit $failed
