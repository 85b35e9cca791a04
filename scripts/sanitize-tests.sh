#!/usr/bin/env bash
# Runs the Access engine's tests once under the address and undefined-
# behaviour sanitizers: builds build-sanitize/ with clang (engine, importer
# and tools only) and runs the jet tests. Fails on any sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
testdata=${LEXARA_TESTDATA_DIR:-$(pwd)/tests/data}

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLEXARA_GUI=OFF \
  -DLEXARA_TESTDATA_DIR="$testdata" \
  -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-sanitize -j2

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j2 -R '^jet\.'
echo "sanitize-tests: the engine's tests pass under AddressSanitizer and UndefinedBehaviorSanitizer"
