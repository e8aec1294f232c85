#!/usr/bin/env bash
# Times quillon-cli check over the tree of 20,000 files of 50 KB, whole
# processes, best of three, against what each kind of check must at least do:
# - a check that re-reads nothing unchanged (--percent 0) against find
#   printing the size, times and inode of every file (a stat of each; goal 2x
#   at most);
# - a full check, every file read with its SHA-256, against quillon-cli scan
#   (goal 1.25x at most), and against scan --hash sha256, which reads as much
#   and computes the same hash: SHA-256 is the larger share of a full check's
#   work, where a scan's CRC-32 is nearly free beside the reads.
# The index is kept in the work folder, so the shared corpus stays as it is.
#   bench/compare_check.sh [BUILD_DIR] [WORK_DIR]
# See rhash_compare_common.sh for the arguments, corpora and timing.
set -euo pipefail
source "$(dirname "$0")/rhash_compare_common.sh" "$@"

dir=$(corpus 50K 20000)
index=$work/check-50Kx20000.sqlite
rm -f "$index" "$index-wal" "$index-shm"
"$cli" check --index "$index" "$dir" >/dev/null

stat=$(best_of_three find "$dir" -type f -printf '%s %T@ %C@ %i\n')
none=$(best_of_three "$cli" check --percent 0 --index "$index" "$dir")
scan=$(best_of_three "$cli" scan "$dir")
hashed=$(best_of_three "$cli" scan --hash sha256 "$dir")
full=$(best_of_three "$cli" check --index "$index" "$dir")
awk -v s="$stat" -v n="$none" -v c="$scan" -v h="$hashed" -v f="$full" -v m="${TIMING:-wall}" 'BEGIN {
    printf "20000 files of 50K (%s time): find -printf of size, times, inode %.3f s\n", m, s
    printf "quillon-cli check --percent 0 %.3f s: %.2fx find (goal 2x at most)\n", n, n / s
    printf "quillon-cli check (every file read) %.3f s, quillon-cli scan %.3f s: %.2fx the scan (goal 1.25x at most)\n", f, c, f / c
    printf "quillon-cli scan --hash sha256 %.3f s: the check is %.2fx that\n", h, f / h }'
