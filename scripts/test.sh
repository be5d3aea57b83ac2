#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds the Debug + ASan + UBSan configuration
# and runs every test (the layer check among them).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-format.sh
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DDOJO_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j"$(nproc)"
scripts/check-screenshot.sh build/asan/src/app/downbeat
