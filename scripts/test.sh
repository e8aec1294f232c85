#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite (the
# end-to-end scenarios, labelled "e2e", under a real X server through
# xvfb-run), the programs built as scripts/run.sh builds them (Release) with
# warnings as errors, the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the pipeline, worker, search and grid hint tests
# under ThreadSanitizer, and each fuzz target for its time budget. Any failure or
# sanitizer report fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
fuzz_seconds=${QUILLON_FUZZ_SECONDS:-30}

echo "== build and test"
# Warnings are errors here, so none can land. Tests and benchmarks are asked
# for by name, as the folder may have been configured without them.
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLON_WERROR=ON \
    -DQUILLON_BUILD_TESTS=ON -DQUILLON_BUILD_BENCH=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== the programs as scripts/run.sh builds them, warnings as errors"
# The optimizer's inlining in Release finds warnings the other build types do
# not see. Only the programs: the tests ran above. A folder of its own, so
# that scripts/run.sh (build-release, without -Werror) is never affected.
scripts/build.sh build-release-werror -DCMAKE_BUILD_TYPE=Release -DQUILLON_WERROR=ON \
    -DQUILLON_BUILD_TESTS=OFF -DQUILLON_BUILD_BENCH=OFF

echo "== all tests under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUILLON_SANITIZE=address,undefined -DQUILLON_BUILD_BENCH=OFF
# Qt and the libraries under it keep some allocations for the life of the
# process; only those are suppressed (tests/sanitizers/lsan.supp).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/sanitizers/lsan.supp":print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== pipeline, worker, search, grid hint and stop tests under ThreadSanitizer"
# The window is built too, for the window tests that race a pass: the
# grid's hints over a re-sort of a large list, and a stop in the middle of an
# examination. Qt itself is not instrumented;
# only its own internal reports are suppressed (tests/sanitizers/tsan.supp).
tsan_tests=(test_pipeline test_workerbase test_search test_searchexamination test_readahead test_orderedblocks tst_resorthints tst_stop)
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DQUILLON_SANITIZE=thread -DQUILLON_BUILD_UI=ON -DQUILLON_BUILD_BENCH=OFF -- "${tsan_tests[@]}"
for test in "${tsan_tests[@]}"; do
    brief=()
    if [[ $test == test_* ]]; then brief=(--gtest_brief=1); fi
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions="$root/tests/sanitizers/tsan.supp" \
        "build-tsan/tests/$test" "${brief[@]}"
done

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
        *jpeg*|*parser*) seeds+=("$root/tests/data/jpeg") ;;
    esac
    echo "-- $name"
    # On a finding, the whole report and the input itself go to the log, as
    # the clone the run used may be gone by the time anyone reads it.
    if ! "$target" -max_total_time="$fuzz_seconds" -print_final_stats=0 -artifact_prefix="$corpus/" \
            "$corpus" "${seeds[@]}" >"$corpus.log" 2>&1; then
        grep -v '^#[0-9]' "$corpus.log" | tail -n 60
        for finding in "$corpus"/crash-* "$corpus"/leak-* "$corpus"/timeout-* "$corpus"/oom-*; do
            [[ -f $finding ]] && { echo "$finding:"; od -A x -t x1z -v "$finding" | head -n 256; }
        done
        exit 1
    fi
    tail -n 3 "$corpus.log"
    rm -rf "$corpus" "$corpus.log"
done
echo "all test stages passed in $((SECONDS / 60)) min $((SECONDS % 60)) s"
