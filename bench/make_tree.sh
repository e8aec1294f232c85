#!/usr/bin/env bash
# Makes a directory tree of COUNT small files for the directory-search
# benchmark: folders of 100 entries, two levels deep, most files named *.jpg
# (some *.JPG, some other names, so the pattern has work to do).
#   bench/make_tree.sh DIR COUNT
set -euo pipefail
dir=${1:?usage: make_tree.sh DIR COUNT}
count=${2:?usage: make_tree.sh DIR COUNT}
mkdir -p "$dir"
cd "$dir"
python3 - "$count" <<'PY'
import os, sys
count = int(sys.argv[1])
for i in range(count):
    folder = f"d{i // 10000:02d}/e{(i // 100) % 100:02d}"
    os.makedirs(folder, exist_ok=True)
    name = ("IMG%06d.JPG" if i % 3 == 0 else "img%06d.jpg" if i % 3 == 1 else "note%06d.txt") % i
    with open(os.path.join(folder, name), "wb") as f:
        f.write(b"x" * (i % 97))
PY
