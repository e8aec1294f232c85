#!/usr/bin/env bash
# Times the deep check, `quillon-cli examine --decode`, against `jpeginfo -c`
# (Debian package jpeginfo), which decodes every file to check it, over the
# same warm files, whole processes, in one run: 200 photos of 5 MB and 20,000
# of 50 KB. jpeginfo runs one process after the other as given, and also as
# two processes side by side (xargs -P2), since quillon-cli uses every core.
#   bench/compare_jpeginfo.sh [BUILD_DIR] [WORK_DIR]
# The files are real pictures whose bytes are image data (make_photo.py),
# padded after their EOI to the size by make_corpus.py so that each file
# differs. Prints seconds, megapixels per second and the cost per megapixel
# (CPU time of all processes), and the ratios.
set -euo pipefail
source "$(dirname "$0")/rhash_compare_common.sh" "$@"
command -v jpeginfo >/dev/null || { echo "jpeginfo is missing: apt-get install jpeginfo" >&2; exit 2; }

compare() {
    local size=$1 count=$2
    local dir list
    dir=$(photo_corpus "$size" "$count")
    list=$work/photos-${size}x$count.list
    find "$dir/" -type f -print0 | sort -z >"$list"
    # Every file holds the same picture: its size from one line.
    local megapixels
    megapixels=$("$cli" examine "$work/photo-$size.jpg" |
        awk -v n="$count" '{ match($0, /"height": [0-9]+/); h = substr($0, RSTART + 10, RLENGTH - 10);
                             match($0, /"width": [0-9]+/); w = substr($0, RSTART + 9, RLENGTH - 9);
                             print h * w * n / 1e6 }')
    local ours theirs theirs2 oursCpu theirsCpu
    ours=$(best_of_three xargs -0 -a "$list" "$cli" examine --decode)
    theirs=$(best_of_three xargs -0 -a "$list" jpeginfo -c)
    theirs2=$(best_of_three xargs -0 -P2 -n $(((count + 1) / 2)) -a "$list" jpeginfo -c)
    oursCpu=$(TIMING=cpu best_of_three xargs -0 -a "$list" "$cli" examine --decode)
    theirsCpu=$(TIMING=cpu best_of_three xargs -0 -a "$list" jpeginfo -c)
    awk -v s="$size" -v n="$count" -v mp="$megapixels" -v o="$ours" -v t="$theirs" -v t2="$theirs2" \
        -v oc="$oursCpu" -v tc="$theirsCpu" 'BEGIN {
        printf "%s photos (%d, %.0f megapixels): quillon-cli examine --decode %.3f s (%.0f MP/s, %.2f ms CPU per MP), ",
               s, n, mp, o, mp / o, oc * 1000 / mp
        printf "jpeginfo -c %.3f s (%.0f MP/s, %.2f ms CPU per MP), jpeginfo -c x2 %.3f s: %.2fx, %.2fx against x2\n",
               t, mp / t, tc * 1000 / mp, t2, t / o, t2 / o }'
}

compare 5M 200
compare 50K 20000
