#!/usr/bin/env bash
# Builds the Windows program, its zip and its installer (scripts/build-windows.sh)
# and tests them under wine on a private X server: the core and window unit
# tests built for Windows, the installer installing and uninstalling silently,
# and the installed program used as a saver would, at 100 % to 200 %, as
# Windows 10 and as Windows 11. A skipped test fails the run, unless
# ZELMORAN_ALLOW_SKIPS=1 is set. On a release other than the one the Windows
# Qt comes from, all of it runs in a root of that release, and the packages
# and the results come back.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-release.sh
keep=$(windows_keep_option "$@")
run_on_windows_release ./scripts/test-windows.sh "$keep" --bring 'build/windows/zelmoran-*-win64*' \
    --bring build/test-results/windows.xml
scripts/install-deps.sh windows-test
scripts/build-windows.sh

jobs=$(windows_jobs)
echo "== the unit tests for Windows"
cmake --build --preset windows --parallel "$jobs"

# A fresh wine prefix on a private Xvfb, shared by all the tests, and gone
# with its server after them. The test preset writes the results where the
# skip check reads them; an earlier run's file goes first.
rm -f build/test-results/windows.xml
python3 -B tests/support/winesession.py run \
    --prefix build/windows/wine --logs build/windows/wine-session -- \
    ctest --preset windows
scripts/no-skipped-tests.py build/test-results/windows.xml
