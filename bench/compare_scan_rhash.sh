#!/usr/bin/env bash
# Times the whole pipeline, `quillon-cli scan` (search, sort, verification,
# examination, verification), against `rhash --crc32 -r` over the same warm
# tree, whole processes, on 20,000 files of 50 KB and 200 files of 5 MB.
#   bench/compare_scan_rhash.sh [BUILD_DIR] [WORK_DIR]
# Corpora come from bench/make_corpus.py in WORK_DIR (default
# /tmp/quillon-bench) unless they are there already; best of three runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=${2:-/tmp/quillon-bench}
cli=$build/app/quillon-cli
[[ -x $cli ]] || { echo "no quillon-cli in $build/app: build it first" >&2; exit 2; }
command -v rhash >/dev/null || { echo "rhash is missing: apt-get install rhash" >&2; exit 2; }

best_of_three() {
    local best=1e9 TIMEFORMAT='%R' t
    for _ in 1 2 3; do
        t=$( { time "$@" >/dev/null; } 2>&1 | tail -n 1)
        best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (a < b ? a : b) }')
    done
    echo "$best"
}

compare() {
    local size=$1 count=$2
    local dir=$work/corpus-$size
    [[ -d $dir ]] || "$root/bench/make_corpus.py" "$dir" "$size" "$count"
    find "$dir/" -type f -print0 | xargs -0 cat >/dev/null  # warm the page cache
    local ours theirs
    ours=$(best_of_three "$cli" scan "$dir")
    theirs=$(best_of_three rhash --crc32 -r "$dir")
    awk -v s="$size" -v n="$count" -v o="$ours" -v t="$theirs" 'BEGIN {
        printf "%d files of %s: quillon-cli scan %.3f s, rhash --crc32 -r %.3f s: %.1fx\n", n, s, o, t, t / o }'
}

mkdir -p "$work"
compare 50K 20000
compare 5M 200
