#!/usr/bin/env bash
# Configures and builds one build tree:
#   scripts/build.sh DIR [cmake options...] [-- TARGET...]
# Without targets everything is built. What cmake prints while configuring is
# shown only when configuring fails; its warnings and errors always show.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
options=()
while (($#)) && [[ $1 != -- ]]; do
    options+=("$1")
    shift
done
targets=()
if (($#)); then
    shift
    targets=(--target "$@")
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake -S "$root" -B "$root/$dir" -G Ninja "${options[@]}" >"$log"; then
    echo "configuring $dir failed; cmake printed:" >&2
    cat "$log" >&2
    exit 1
fi
cmake --build "$root/$dir" -j "$(nproc)" "${targets[@]}"
