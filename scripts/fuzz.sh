#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz": clang with address and undefined-behaviour
# sanitizers) and runs each for the given number of seconds (default 60). Each target works on
# a copy of its seed corpus under build/fuzz/corpus, so what it finds stays out of the
# repository; crash inputs land in build/fuzz/artifacts. Exits non-zero if any target found
# a crash, a leak, a timeout or a wrong result.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"

seconds=$(whole_seconds "${1:-60}" "[seconds per target]")
targets=(fuzz_str_to_int fuzz_schedule_file)

scripts/deps.sh clang libclang-rt-14-dev

configure_and_build fuzz

build=build/fuzz
# A smaller quarantine than the default 256 MiB keeps a long run's memory low and about
# doubles the speed; a use after free of a recently freed block is still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    cp fuzz/corpus/"$target"/* "$corpus"/

    echo "== $target: ${seconds} s on $corpus"
    status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        grep -E "^#[0-9]+[[:space:]]+DONE|^stat::" "$log" || true
    else
        tail -n 60 "$log"
        echo "== $target FAILED (exit $status); reproducer in $artifacts, full log $log"
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found problems in: ${failed[*]}"
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets, no findings"
