#!/usr/bin/env bash
# Sets up, builds and passes every test: the suite with warnings as errors,
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# a bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

for preset in ci asan fuzz; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
