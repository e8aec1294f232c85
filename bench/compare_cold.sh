#!/usr/bin/env bash
# Times first scans, with nothing in the page cache: whole processes, each run
# after `sync; echo 3 > /proc/sys/vm/drop_caches`, so it must run as root (and
# it empties the cache of the whole machine: not for tests or CI).
#   sudo bench/compare_cold.sh [BUILD_DIR] [WORK_DIR]
# On 20,000 files of 50 KB and 200 files of 5 MB: `quillon-cli scan` against
# the plain reader (bench/plainreader.c: the same files read whole, nothing
# computed, with 8 and with 32 reads in flight) and `rhash --crc32 -r`. On a
# tree of 100,000 files (make_tree.sh): the directory search (bench_workers
# Search/N, built with QUILLON_BUILD_BENCH=ON) against
# `find -iname '*.jpg*' -printf '%s %T@\n'`. Each figure is the best of
# COLD_RUNS (default 3) cold runs; the ratios follow.
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
    echo "compare_cold.sh drops the page cache (/proc/sys/vm/drop_caches) and must run as root" >&2
    exit 2
fi
source "$(dirname "$0")/rhash_compare_common.sh" "$@"
runs=${COLD_RUNS:-3}

reader=$work/plainreader
cc -O2 -pthread -o "$reader" "$root/bench/plainreader.c"

drop_caches() {
    sync
    echo 3 >/proc/sys/vm/drop_caches
}

# Best wall-clock time in seconds of the command given, each run cold.
best_cold() {
    local best=1e9 TIMEFORMAT='%R' t
    for ((i = 0; i < runs; ++i)); do
        drop_caches
        t=$( { time "$@" >/dev/null; } 2>&1 | tail -n 1)
        best=$(awk -v t="$t" -v b="$best" 'BEGIN { print (t < b ? t : b) }')
    done
    echo "$best"
}

compare_files() {
    local size=$1 count=$2
    local dir ours r8 r32 theirs
    dir=$(corpus "$size" "$count")
    ours=$(best_cold "$cli" scan "$dir")
    r8=$(best_cold "$reader" 8 "$dir")
    r32=$(best_cold "$reader" 32 "$dir")
    theirs=$(best_cold rhash --crc32 -r "$dir")
    awk -v s="$size" -v n="$count" -v o="$ours" -v a="$r8" -v b="$r32" -v t="$theirs" 'BEGIN {
        best = (a < b) ? a : b
        printf "cold, %d files of %s: quillon-cli scan %.3f s, plain reader %.3f s (8 in flight) %.3f s (32 in flight), rhash --crc32 -r %.3f s\n", n, s, o, a, b, t
        printf "    scan / best plain reader: %.2fx, rhash / scan: %.1fx\n", o / best, t / o }'
}

compare_search() {
    local tree=$work/tree-100000 search=$build/bench/bench_workers ours theirs
    if [[ ! -x $search ]]; then
        echo "no bench_workers in $build/bench (configure with -DQUILLON_BUILD_BENCH=ON): no search figures" >&2
        return
    fi
    [[ -d $tree ]] || "$root/bench/make_tree.sh" "$tree" 100000
    # One iteration: the first one is the cold one.
    ours=$(best_cold env QUILLON_BENCH_TREE="$tree" "$search" --benchmark_filter="^Search/$(nproc)/" \
        --benchmark_min_time=0.000001)
    theirs=$(best_cold find "$tree" -iname '*.jpg*' -printf '%s %T@\n')
    awk -v o="$ours" -v t="$theirs" 'BEGIN {
        printf "cold, search of 100,000 files: bench_workers Search %.3f s, find -printf %.3f s: %.2fx of find\n", o, t, o / t }'
}

compare_files 50K 20000
compare_files 5M 200
compare_search
