#!/usr/bin/env bash
# Times `quillon-cli examine` against `rhash --crc32` over the same warm files,
# whole processes, on 200 files of 5 MB and 10,000 files of 50 KB.
#   bench/compare_rhash.sh [BUILD_DIR] [WORK_DIR]
# See rhash_compare_common.sh for the arguments, corpora and timing.
set -euo pipefail
source "$(dirname "$0")/rhash_compare_common.sh" "$@"

compare() {
    local size=$1 count=$2
    local dir list
    dir=$(corpus "$size" "$count")
    list=$work/files-${size}x$count
    find "$dir/" -type f -print0 | sort -z >"$list"
    local ours theirs
    ours=$(best_of_three xargs -0 -a "$list" "$cli" examine)
    theirs=$(best_of_three xargs -0 -a "$list" rhash --crc32)
    local bytes
    bytes=$(du -sbL "$dir/" | cut -f1)
    awk -v s="$size" -v n="$count" -v b="$bytes" -v o="$ours" -v t="$theirs" -v m="${TIMING:-wall}" 'BEGIN {
        printf "%s files (%d, %s time): quillon-cli %.3f s (%.2f GB/s, %.0f files/s), rhash --crc32 %.3f s (%.2f GB/s, %.0f files/s): %.1fx\n",
               s, n, m, o, b / o / 1e9, n / o, t, b / t / 1e9, n / t, t / o }'
}

compare 5M 200
compare 50K 10000
