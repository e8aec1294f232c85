#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite, the
# core suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# each fuzz target for its time budget. Any failure or sanitizer report fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
fuzz_seconds=${QUILLON_FUZZ_SECONDS:-30}

echo "== build and test"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== core tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUILLON_SANITIZE=address,undefined -DQUILLON_BUILD_UI=OFF -DQUILLON_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== fuzz targets, ${fuzz_seconds} s each"
scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUILLON_SANITIZE=address,undefined -DQUILLON_BUILD_FUZZ=ON -DQUILLON_BUILD_UI=OFF \
    -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF
for target in build-fuzz/fuzz/fuzz_*; do
    [[ -x $target ]] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    seeds=(fuzz/seeds/"$name")
    [[ -d ${seeds[0]} ]] || seeds=()
    case $name in
        *jpeg*|*parser*) seeds+=("$root/../shared/testdata/jpeg") ;;
    esac
    echo "-- $name"
    "$target" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" 2>&1 | tail -n 3
    rm -rf "$corpus"
done
echo "all test stages passed"
