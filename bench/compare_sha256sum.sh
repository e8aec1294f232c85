#!/usr/bin/env bash
# Times `quillon-cli scan --hash sha256` (search, examination with every check
# figure and SHA-256 in the one read, verification) against coreutils'
# `sha256sum` and against OpenSSL hashing the same files on two processes
# (`openssl dgst -sha256`, the bound of the hash alone), whole processes, over
# the same warm corpora: 20,000 files of 50 KB and 200 files of 5 MB.
#   bench/compare_sha256sum.sh [BUILD_DIR] [WORK_DIR]
# See rhash_compare_common.sh for the arguments, corpora and timing.
set -euo pipefail
source "$(dirname "$0")/rhash_compare_common.sh" "$@"

compare() {
    local size=$1 count=$2
    local dir ours coreutils openssl
    dir=$(corpus "$size" "$count")
    ours=$(best_of_three "$cli" scan --hash sha256 "$dir")
    coreutils=$(best_of_three sh -c 'find "$1" -type f -print0 | xargs -0 sha256sum' - "$dir")
    openssl=$(best_of_three sh -c 'find "$1" -type f -print0 | xargs -0 -P 2 -n 500 openssl dgst -sha256' - "$dir")
    awk -v s="$size" -v n="$count" -v o="$ours" -v c="$coreutils" -v p="$openssl" -v m="${TIMING:-wall}" 'BEGIN {
        printf "%d files of %s (%s time): quillon-cli scan --hash sha256 %.3f s, sha256sum %.3f s (%.1fx), ", n, s, m, o, c, c / o
        printf "openssl dgst on 2 processes %.3f s (scan takes %.2fx)\n", p, o / p }'
}

compare 50K 20000
compare 5M 200
