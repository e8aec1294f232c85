#!/usr/bin/env bash
# Times the whole warm scan, `quillon-cli scan`, against its floor and against
# rhash over the same tree of 20,000 files of 50 KB, whole processes, best of
# three, all in one run. The floor is what any scan must do: plainreader.c
# walking the tree and reading every file whole on two threads, computing
# nothing (a stricter floor than `find` and a reader as two processes; `find`
# is timed alone too), and the same reader fed the list of files, which reads
# and walks nothing. Prints the times and the ratios.
#   bench/compare_warm.sh [BUILD_DIR] [WORK_DIR]
# See rhash_compare_common.sh for the arguments, corpora and timing.
set -euo pipefail
source "$(dirname "$0")/rhash_compare_common.sh" "$@"

reader=$work/plainreader
if [[ ! -x $reader || $root/bench/plainreader.c -nt $reader ]]; then
    cc -O2 -pthread -o "$reader" "$root/bench/plainreader.c"
fi

# With a trailing separator, so that a corpus reached through a link is searched too.
dir=$(corpus 50K 20000)/

list=$work/warm-50Kx20000.list
find "$dir" -type f -print0 >"$list"

search=$(best_of_three find "$dir" -type f)
read=$(best_of_three "$reader" 2 "$dir")
readList=$(best_of_three "$reader" 2 --list "$list")
ours=$(best_of_three "$cli" scan "$dir")
theirs=$(best_of_three rhash --crc32 -r "$dir")
awk -v f="$search" -v r="$read" -v rl="$readList" -v o="$ours" -v t="$theirs" -v m="${TIMING:-wall}" 'BEGIN {
    printf "20000 files of 50K (%s time): find alone %.3f s, plain reader (walk and read, 2 threads) %.3f s, ", m, f, r
    printf "fed the file list (reading alone) %.3f s\n", rl
    printf "quillon-cli scan %.3f s: %.2fx the plain reader, %.2fx the reading alone (goal 1.3x at most)\n", o, o / r, o / rl
    printf "rhash --crc32 -r %.3f s: %.1fx slower than the scan (goal 6x at least)\n", t, t / o }'
