#!/usr/bin/env bash
# Runs the whole test suite: installs what the tests need, builds, and runs
# CTest with the GUI tests on Qt's offscreen platform, then the engine's tests
# under the sanitizers and the fuzz smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The dictionary tests read the six files as the set-up makes them, made anew
# in a folder of their own so that the user's dictionaries in build/data,
# which may hold edits, play no part.
rm -rf build/test-app
bash scripts/make-dictionaries.sh build/test-app build/lexara-import
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2
bash scripts/sanitize-tests.sh
bash scripts/fuzz-smoke.sh
