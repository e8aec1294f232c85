# Shared by the scripts that time quillon-cli against rhash: the command-line
# arguments, the tools' presence, the corpora and the timing.
#   source "$(dirname "$0")/rhash_compare_common.sh" "$@"
# Sets root, cli and work from [BUILD_DIR] [WORK_DIR] (defaults: build,
# /tmp/quillon-bench).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
work=${2:-/tmp/quillon-bench}
cli=$build/app/quillon-cli
[[ -x $cli ]] || { echo "no quillon-cli in $build/app: build it first" >&2; exit 2; }
command -v rhash >/dev/null || { echo "rhash is missing: apt-get install rhash" >&2; exit 2; }
mkdir -p "$work"

# Prints the directory of a corpus of COUNT genuine JPEG files of SIZE, made by
# make_corpus.py the first time and warmed into the page cache every time. The
# name holds both figures, so corpora of other counts never stand in for it.
corpus() {
    local size=$1 count=$2
    local dir=$work/corpus-${size}x$count
    [[ -d $dir ]] || "$root/bench/make_corpus.py" "$dir" "$size" "$count" >&2
    find "$dir/" -type f -print0 | xargs -0 cat >/dev/null
    echo "$dir"
}

# Prints the directory of COUNT real photographs of SIZE (make_photo.py, then
# padded per file by make_corpus.py), warmed into the page cache.
photo_corpus() {
    local size=$1 count=$2
    local dir=$work/photos-${size}x$count
    if [[ ! -d $dir ]]; then
        "$root/bench/make_photo.py" "$work/photo-$size.jpg" "$size"
        "$root/bench/make_corpus.py" "$dir" "$size" "$count" "$work/photo-$size.jpg" >&2
    fi
    find "$dir/" -type f -print0 | xargs -0 cat >/dev/null
    echo "$dir"
}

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
