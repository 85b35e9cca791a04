#!/usr/bin/env bash
# A short libFuzzer run over every parser of outside input: builds
# build-fuzz/ with clang and the address and undefined-behaviour sanitizers,
# then runs each fuzz target a fixed number of times. The Access engine's
# reader and writer start from the test databases (Access 97 to 2019) and the
# inputs that longer runs kept (tests/jet/fuzz/corpus/); the CSV reader of
# lexara-mdb import, the dictionary importers (TSV, dictd, StarDict), the
# settings file and the language files from the small inputs kept beside
# their targets (tests/*/fuzz/corpus/). Fails on any finding. Set FUZZ_RUNS
# (reads), FUZZ_WRITE_RUNS (writes, each one a file written and read back)
# and FUZZ_PARSER_RUNS (each of the other targets) to change the numbers.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-20000}
write_runs=${FUZZ_WRITE_RUNS:-3000}
parser_runs=${FUZZ_PARSER_RUNS:-5000}
testdata=${LEXARA_TESTDATA_DIR:-$(pwd)/tests/data}

sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLEXARA_GUI=ON -DLEXARA_FUZZ=ON \
  -DLEXARA_TESTDATA_DIR="$testdata" \
  -DCMAKE_CXX_FLAGS="$sanitize" >/dev/null
# The other parsers' targets, each with the folder of its kept inputs.
declare -A parsers=(
  [mdb_csv_fuzzer]=tests/jet/fuzz/corpus/csv
  [import_tsv_fuzzer]=tests/dictionary/import/fuzz/corpus/tsv
  [import_dictd_fuzzer]=tests/dictionary/import/fuzz/corpus/dictd
  [import_stardict_fuzzer]=tests/dictionary/import/fuzz/corpus/stardict
  [settings_profile_fuzzer]=tests/settings/fuzz/corpus
  [lang_file_fuzzer]=tests/lang/fuzz/corpus
)
cmake --build build-fuzz -j2 --target jet_read_fuzzer jet_write_fuzzer "${!parsers[@]}"

kept=tests/jet/fuzz/corpus

# A fresh corpus: the test databases and what longer runs kept for a target.
seed() {
  rm -rf "$1"
  mkdir -p "$1"
  cp "$testdata"/mdb/*.mdb "$testdata"/accdb/*.accdb "$1"/
  if [ -d "$kept/$2" ]; then cp "$kept/$2"/* "$1"/; fi
}

corpus=build-fuzz/fuzz-corpus
rm -rf build-fuzz/fuzz-findings
mkdir -p build-fuzz/fuzz-findings
seed "$corpus" read

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-fuzz/tests/jet_read_fuzzer "$corpus" \
  -runs="$runs" -seed=1 -max_len=400000 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/fuzz-findings/ -print_final_stats=1
echo "fuzz-smoke: $runs read runs without findings"

write_corpus=build-fuzz/fuzz-write-corpus
seed "$write_corpus" write
build-fuzz/tests/jet_write_fuzzer "$write_corpus" \
  -runs="$write_runs" -seed=1 -max_len=400000 -timeout=20 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/fuzz-findings/ -print_final_stats=1
echo "fuzz-smoke: $write_runs write runs without findings"

# The other parsers: small inputs, a few thousand runs a second.
for target in $(printf '%s\n' "${!parsers[@]}" | sort); do
  corpus=build-fuzz/fuzz-corpus-$target
  rm -rf "$corpus"
  mkdir -p "$corpus"
  cp "${parsers[$target]}"/* "$corpus"/
  build-fuzz/tests/$target "$corpus" \
    -runs="$parser_runs" -seed=1 -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/fuzz-findings/ -print_final_stats=1
  echo "fuzz-smoke: $parser_runs $target runs without findings"
done
