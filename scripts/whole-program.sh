#!/usr/bin/env bash
# Runs the whole program offscreen on a simulated port through a scripted use of the given
# number of seconds (default 60; the scripted steps alone take about 30) and ends it through
# "Anschlüsse löschen", twice:
#   1. built with the address, leak and undefined-behaviour sanitizers (the flags of the
#      preset "asan"), with LeakSanitizer on;
#   2. built with debug info (preset "default") under valgrind's memcheck.
# Exits non-zero when a check of the scripted run fails, or on any sanitizer report, definite
# leak or memcheck error. Suppressions for system libraries, if any are needed, are in
# tests/whole_program/lsan.supp and tests/whole_program/valgrind.supp.
# VELUMAT_WP_ASAN_DIR and VELUMAT_WP_DIR choose other build folders than build/asan and
# build/default; logs go to whole-program/ in each.
# shellcheck source=scripts/lib.sh
source "$(dirname "$0")/lib.sh"

seconds=$(whole_seconds "${1:-60}" "[seconds]")

scripts/deps.sh valgrind

asan_build="${VELUMAT_WP_ASAN_DIR:-build/asan}"
plain_build="${VELUMAT_WP_DIR:-build/default}"
target=velumat_scripted_run
suppressions="$PWD/tests/whole_program"

configure_and_build asan "$asan_build" "$target"
configure_and_build default "$plain_build" "$target"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$runtime"

failed=()

asan_logs="$asan_build/whole-program"
mkdir -p "$asan_logs"
echo "== $target under the address, leak and undefined-behaviour sanitizers, $seconds s"
lsan_options=""
if [ -f "$suppressions/lsan.supp" ]; then
    lsan_options="suppressions=$suppressions/lsan.supp:print_suppressions=1"
fi
status=0
ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="$lsan_options" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "$asan_build/tests/whole_program/$target" "$seconds" >"$asan_logs/run.log" \
    2>"$asan_logs/stderr.log" || status=$?
cat "$asan_logs/run.log"
if [ "$status" -ne 0 ] ||
    grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$asan_logs/stderr.log"; then
    cat "$asan_logs/stderr.log"
    echo "== sanitizer run FAILED (exit $status), see $asan_logs/stderr.log"
    failed+=(sanitizers)
else
    echo "== sanitizer run clean: no sanitizer report, no leak"
fi

plain_logs="$plain_build/whole-program"
mkdir -p "$plain_logs"
echo "== $target under valgrind memcheck, $seconds s"
valgrind_options=(--leak-check=full --errors-for-leak-kinds=definite --error-exitcode=1
                  --num-callers=40 --log-file="$plain_logs/valgrind.log")
if [ -f "$suppressions/valgrind.supp" ]; then
    valgrind_options+=(--suppressions="$suppressions/valgrind.supp")
fi
status=0
valgrind "${valgrind_options[@]}" "$plain_build/tests/whole_program/$target" "$seconds" \
    >"$plain_logs/run.log" 2>"$plain_logs/stderr.log" || status=$?
cat "$plain_logs/run.log"
sed -n '/HEAP SUMMARY/,$p' "$plain_logs/valgrind.log"
if [ "$status" -ne 0 ] || ! grep -q 'ERROR SUMMARY: 0 errors' "$plain_logs/valgrind.log"; then
    cat "$plain_logs/stderr.log"
    echo "== valgrind run FAILED (exit $status), see $plain_logs/valgrind.log"
    failed+=(valgrind)
else
    echo "== valgrind run clean: no memcheck error, nothing definitely lost"
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "whole-program run failed: ${failed[*]}"
    exit 1
fi
echo "whole-program run passed under the sanitizers and valgrind"
