#!/usr/bin/env bash
# Times the whole pipeline, `quillon-cli scan` (search, sort, verification,
# examination, verification), against `rhash --crc32 -r` over the same warm
# tree, whole processes, on 20,000 files of 50 KB and 200 files of 5 MB.
#   bench/compare_scan_rhash.sh [BUILD_DIR] [WORK_DIR]
# See rhash_compare_common.sh for the arguments, corpora and timing.
set -euo pipefail
source "$(dirname "$0")/rhash_compare_common.sh" "$@"

compare() {
    local size=$1 count=$2
    local dir ours theirs
    dir=$(corpus "$size" "$count")
    ours=$(best_of_three "$cli" scan "$dir")
    theirs=$(best_of_three rhash --crc32 -r "$dir")
    awk -v s="$size" -v n="$count" -v o="$ours" -v t="$theirs" -v m="${TIMING:-wall}" 'BEGIN {
        printf "%d files of %s (%s time): quillon-cli scan %.3f s, rhash --crc32 -r %.3f s: %.1fx\n", n, s, m, o, t, t / o }'
}

compare 50K 20000
compare 5M 200
