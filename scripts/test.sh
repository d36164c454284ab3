#!/usr/bin/env bash
# Sets up, builds and passes every test: the suite with warnings as errors,
# the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# a bounded run of each fuzz target. A skipped test fails the run, unless
# ZELMORAN_ALLOW_SKIPS=1 is set.
#
# usage: scripts/test.sh [PRESET...]   (ci, asan, fuzz; all three unless named)
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(ci asan fuzz)
for preset in "${presets[@]}"; do
    case "$preset" in
    ci | asan | fuzz) ;;
    *)
        echo "usage: $0 [ci|asan|fuzz]..." >&2
        exit 2
        ;;
    esac
done
scripts/install-deps.sh test

for preset in "${presets[@]}"; do
    echo "== $preset"
    # Configure, build and test as the workflow preset says; its test preset
    # writes the results where the skip check reads them, and an earlier
    # run's file goes first so that the check never reads that one.
    rm -f "build/test-results/$preset.xml"
    cmake --workflow --preset "$preset"
    scripts/no-skipped-tests.py "build/test-results/$preset.xml"
done
