#!/usr/bin/env bash
# Times the window's search chain (search, sort, verification, examination)
# against `quillon-cli scan` over the same warm photographs, whole processes:
# 200 photos of 5 MB and 20,000 of 50 KB, with "Decode image data" off and on
# (`scan --decode`). The window is the real one, shown on the offscreen
# platform by bench/window_search, which starts the search and quits at rest.
#   bench/compare_window_cli.sh [BUILD_DIR] [WORK_DIR] [ROUNDS]
# The two programs run by turns, ROUNDS times each (default 3), so that other
# work on the machine weighs on both alike; the best wall and the best CPU
# time (user plus system) of each are printed, with the window's ratio to the
# command line (goal: 1.10 at most in wall time), and the window's best time
# from the start of its search to rest, without its start and close.
set -euo pipefail
source "$(dirname "$0")/rhash_compare_common.sh" "$@"
window=$build/bench/window_search
[[ -x $window ]] || { echo "no window_search in $build/bench: build it first" >&2; exit 2; }
rounds=${3:-3}

# Prints "WALL CPU [CHAIN]" in seconds of one run of the command given, CHAIN
# when it says how long its search took to come to rest.
timed() {
    local TIMEFORMAT='%R %U %S' out times
    out=$(mktemp)
    times=$({ time "$@" >"$out" 2>/dev/null; } 2>&1)
    echo "$times $(sed -n 's/.*search to rest \([0-9.]*\) s.*/\1/p' "$out")" | awk '{ print $1, $2 + $3, $4 }'
    rm -f "$out"
}

compare() {
    local size=$1 count=$2 decode=$3
    local dir options=()
    dir=$(photo_corpus "$size" "$count")
    [[ $decode == on ]] && options=(--decode)
    local times=()
    for ((round = 0; round < rounds; ++round)); do
        times+=("cli $(timed "$cli" scan "${options[@]}" "$dir")")
        times+=("window $(timed env QT_QPA_PLATFORM=offscreen "$window" "${options[@]}" "$dir")")
    done
    printf '%s\n' "${times[@]}" | awk -v s="$size" -v n="$count" -v d="$decode" '
        !($1 in wall) || $2 < wall[$1] { wall[$1] = $2 }
        !($1 in cpu) || $3 < cpu[$1] { cpu[$1] = $3 }
        NF == 4 && (!($1 in chain) || $4 < chain[$1]) { chain[$1] = $4 }
        END {
            printf "%d photos of %s, decode %s: quillon-cli scan %.3f s wall, %.3f s CPU; ", n, s, d, wall["cli"], cpu["cli"]
            printf "window %.3f s wall (search to rest %.3f s), %.3f s CPU: %.2fx wall, %.2fx CPU\n",
                   wall["window"], chain["window"], cpu["window"], wall["window"] / wall["cli"], cpu["window"] / cpu["cli"] }'
}

compare 5M 200 off
compare 50K 20000 off
compare 5M 200 on
compare 50K 20000 on
