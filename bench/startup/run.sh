#!/usr/bin/env bash
# Start-up time and memory of zelmoran against the floor, a bare Qt window with
# the same controls (bare_window). The two alternate on a private Xvfb so that
# drift in the machine's load touches both alike. For each start: the time
# from exec to the map of the top-level window and to the first drawing into
# it (work done before or after the map shows there alike), and VmRSS a
# second after the map.
# It reports figures; it passes or fails nothing.
#
# usage: bench/startup/run.sh [build-dir] [rounds]   (defaults: build/ci, 20)
# environment: WARMUP (unreported rounds first, 1), SETTLE_MS (map to memory
# reading, 1000), ZELMORAN_BIN and FLOOR_BIN (other binaries to compare),
# RUNNER (a command both start through).
#
# The Windows build, under wine in a prefix of its own (the warm-up round
# starts wine's server, which the rounds after share), once its floor is
# built with cmake --build --preset windows --target bench_startup_bare_window:
#   python3 tests/support/winesession.py run --prefix build/windows/bench-wine \
#       --logs build/windows/bench-wine-logs -- env RUNNER=wine \
#       ZELMORAN_BIN=build/windows/zelmoran.exe \
#       FLOOR_BIN=build/windows/bare_window.exe bench/startup/run.sh
set -euo pipefail

repo=$(cd "$(dirname "$0")/../.." && pwd)
# The rounds run on a private Xvfb, in the environment of a Qt program on xcb
# without the desktop's size and theme: the script runs itself again on one.
if [ "${1:-}" != --on-private-display ]; then
    exec python3 -B "$repo/tests/support/xsession.py" run --qt -- "$BASH" "$0" --on-private-display "$@"
fi
shift
build=$(cd "${1:-$repo/build/ci}" && pwd)
rounds=${2:-20}
warmup=${WARMUP:-1}
settle_ms=${SETTLE_MS:-1000}
zelmoran=${ZELMORAN_BIN:-$build/app/zelmoran}
floor=${FLOOR_BIN:-$build/bench/startup/bare_window}
timer=$build/bench/startup/map_timer

for binary in "$zelmoran" "$floor" "$timer"; do
    if [ ! -x "$binary" ]; then
        echo "run.sh: $binary is missing: build with cmake --build --preset ci" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both programs see the same, quiet environment. The session bus is one that
# is not there: with none named, each start would try to autolaunch one,
# which costs a few ms, and where dbus-x11 is installed it starts a bus that
# the rounds after share.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus

raw=$build/bench/startup/startup-last.tsv
printf 'round\tprogram\tmap_ns\tdrawn_ns\trss_kb\tanon_kb\tfile_kb\tshmem_kb\thwm_kb\n' >"$raw"

measure() { # round name binary
    local line
    if ! line=$("$timer" --settle-ms "$settle_ms" -- ${RUNNER:-} "$3" 2>>"$work/programs.log"); then
        echo "run.sh: measuring $2 failed:" >&2
        tail -n 20 "$work/programs.log" >&2
        exit 1
    fi
    # map_ns=.. drawn_ns=.. rss_kb=.. anon_kb=.. file_kb=.. shmem_kb=.. hwm_kb=..
    [ "$1" -gt 0 ] || return 0
    printf '%s\t%s\t%s\n' "$1" "$2" "$(sed -e 's/[a-z_]*=//g' -e 's/ /\t/g' <<<"$line")" >>"$raw"
}

echo "Start-up on Xvfb $DISPLAY: $rounds rounds of zelmoran and floor, alternating," \
    "after $warmup warm-up round(s); memory read ${settle_ms} ms after the map."
echo "  zelmoran: $zelmoran"
echo "  floor:    $floor"
for round in $(seq $((1 - warmup)) "$rounds"); do
    measure "$round" zelmoran "$zelmoran"
    measure "$round" floor "$floor"
    if [ "$round" -gt 0 ] && [ -t 1 ]; then printf '\r  round %d of %d' "$round" "$rounds"; fi
done
if [ -t 1 ]; then echo; fi

# Column of one program, scaled: ns to ms, kB to MiB.
figures() { # program field divisor
    awk -F '\t' -v p="$1" -v f="$2" -v d="$3" \
        'NR > 1 && $2 == p && $f >= 0 { printf "%.6f\n", $f / d }' "$raw"
}

# median q1 q3 min max, quartiles by linear interpolation.
summary() {
    sort -g | awk '
        function q(p,  h, lo) { h = (NR - 1) * p + 1; lo = int(h)
            return lo >= NR ? v[NR] : v[lo] + (h - lo) * (v[lo + 1] - v[lo]) }
        { v[NR] = $1 }
        END { if (NR) printf "%.2f %.2f %.2f %.2f %.2f\n", q(0.5), q(0.25), q(0.75), v[1], v[NR]
              else print "- - - - -" }'
}

measure_table() { # title field divisor
    local program zelmoran_median floor_median
    local -a figures
    printf '\n%-30s %8s %8s %8s %8s %8s\n' "$1" median q1 q3 min max
    for program in zelmoran floor; do
        read -r -a figures <<<"$(figures "$program" "$2" "$3" | summary)"
        printf '  %-28s %8s %8s %8s %8s %8s\n' "$program" "${figures[@]}"
        if [ "$program" = zelmoran ]; then zelmoran_median=${figures[0]}; else floor_median=${figures[0]}; fi
    done
    awk -v a="$zelmoran_median" -v b="$floor_median" 'BEGIN {
        if (b + 0 > 0) printf "  %-28s %8.3f  (%+.1f %%)\n", "zelmoran / floor", a / b, (a / b - 1) * 100 }'
}

measure_table "time to map (ms)" 3 1000000
measure_table "time to first drawing (ms)" 4 1000000
measure_table "VmRSS ${settle_ms} ms after map (MiB)" 5 1024

printf '\n%-30s %8s %8s %8s %8s\n' "VmRSS in parts, medians (MiB)" anon file shmem peak
for program in zelmoran floor; do
    printf '  %-28s' "$program"
    for field in 6 7 8 9; do
        printf ' %8s' "$(figures "$program" "$field" 1024 | summary | cut -d ' ' -f 1)"
    done
    echo
done
echo
echo "Raw figures: $raw"
