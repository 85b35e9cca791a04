#!/usr/bin/env bash
# Runs the tests of the code that reads outside input once under the address
# and undefined-behaviour sanitizers: the Access engine, the importer's
# readers, the dictionary's word index and record cursor, and the settings
# parser. Builds only those tests (and the tools they run) in build-sanitize/
# with clang. Fails on any sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
testdata=${LEXARA_TESTDATA_DIR:-$(pwd)/tests/data}

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLEXARA_TESTDATA_DIR="$testdata" \
  -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
tests='^(jet\.|import\.|tst_wordindex$|tst_recordcursor$|tst_settings$)'
targets=$(ninja -C build-sanitize -t targets all |
  sed -n 's/^\(jet_[A-Za-z0-9_]*\|import_[A-Za-z0-9_]*\|tst_wordindex\|tst_recordcursor\|tst_settings\|lexara-mdb\|lexara-import\): .*/\1/p' | sort -u)
cmake --build build-sanitize -j2 --target $targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Qt's own libraries are not built with the sanitizers: their leaks are not ours.
export LSAN_OPTIONS=suppressions=$(pwd)/scripts/lsan-qt.supp
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure -j2 -R "$tests"
echo "sanitize-tests: the engine, importer, word index, record cursor and settings tests pass under AddressSanitizer and UndefinedBehaviorSanitizer"
