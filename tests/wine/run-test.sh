#!/usr/bin/env bash
# Runs one test program built for Windows under wine, for CTest: the
# cross-compiling emulator of the windows preset.
#
# Wine keeps QT_ variables from Windows programs, as they are meant for the
# host's Qt, and passes WINEQT_ ones on without the prefix: the test's own
# QT_ settings go that way. Qt Test's log does not reach a pipe under wine,
# so it goes to a file, printed afterwards.
set -uo pipefail
for name in $(compgen -e); do
    if [[ $name == QT_* ]]; then export "WINE$name=${!name}"; fi
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
wine "$@" -o "$log,txt"
status=$?
cat "$log"
exit $status
