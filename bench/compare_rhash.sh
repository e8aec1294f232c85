#!/usr/bin/env bash
# Times `quillon-cli examine` against `rhash --crc32` over the same warm files,
# whole processes, on a corpus of 5 MB files and one of 50 KB files.
#   bench/compare_rhash.sh [BUILD_DIR] [WORK_DIR]
# BUILD_DIR holds the built quillon-cli (default: build); the corpora are made
# in WORK_DIR (default: /tmp/quillon-bench) by bench/make_corpus.py unless they
# are there already. Each tool runs three times; the best time counts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=${2:-/tmp/quillon-bench}
cli=$build/app/quillon-cli
[[ -x $cli ]] || { echo "no quillon-cli in $build/app: build it first" >&2; exit 2; }
command -v rhash >/dev/null || { echo "rhash is missing: apt-get install rhash" >&2; exit 2; }

# Best time in seconds of three runs of the command given: wall-clock time,
# or with TIMING=cpu the user plus system time of the processes (steadier on a
# machine that other work shares).
best_of_three() {
    local best= TIMEFORMAT='%R %U %S' t
    for _ in 1 2 3; do
        t=$( { time "$@" >/dev/null; } 2>&1 | tail -n 1)
        best=$(echo "$t ${best:-1e9} ${TIMING:-wall}" |
            awk '{ t = ($5 == "cpu") ? $2 + $3 : $1; print (t < $4 ? t : $4) }')
    done
    echo "$best"
}

compare() {
    local size=$1 count=$2
    local dir=$work/corpus-$size
    if [[ ! -d $dir ]]; then
        "$root/bench/make_corpus.py" "$dir" "$size" "$count"
    fi
    local list=$work/files-$size
    find "$dir/" -type f -print0 | sort -z >"$list"
    xargs -0 -a "$list" cat >/dev/null  # warm the page cache
    local ours theirs
    ours=$(best_of_three xargs -0 -a "$list" "$cli" examine)
    theirs=$(best_of_three xargs -0 -a "$list" rhash --crc32)
    local files bytes
    files=$(tr -cd '\0' <"$list" | wc -c)
    bytes=$(du -sbL "$dir/" | cut -f1)
    awk -v s="$size" -v n="$files" -v b="$bytes" -v o="$ours" -v t="$theirs" -v m="${TIMING:-wall}" 'BEGIN {
        printf "%s files (%d, %s time): quillon-cli %.3f s (%.2f GB/s, %.0f files/s), rhash --crc32 %.3f s (%.2f GB/s, %.0f files/s): %.1fx\n",
               s, n, m, o, b / o / 1e9, n / o, t, b / t / 1e9, n / t, t / o }'
}

mkdir -p "$work"
compare 5M 200
compare 50K 10000
