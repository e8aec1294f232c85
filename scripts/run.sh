#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# A folder of its own, with every option that matters named: scripts/test.sh
# keeps other folders with warnings as errors and sanitizers, and nothing one
# of them caches may change what is built here, in either order.
"$root/scripts/build.sh" build-release -DCMAKE_BUILD_TYPE=Release -DQUILLON_WERROR=OFF -DQUILLON_SANITIZE= \
    -DQUILLON_BUILD_UI=ON -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF -DQUILLON_BUILD_FUZZ=OFF
exec "$root/build-release/app/quillon" "$@"
