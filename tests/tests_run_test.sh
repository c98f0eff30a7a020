#!/usr/bin/env bash
# How many tests the test command reads a part's ctest as having run, on the
# output of real ctest runs: a filter that picks some, one that picks none,
# a run whose failing test prints a summary of its own, and a part that ended
# before its ctest.
# Usage: tests_run_test.sh CTEST
set -euo pipefail
ctest=$1
# shellcheck source=scripts/tests-run.sh
source "$(dirname "$0")/../scripts/tests-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >CTestTestfile.cmake <<'TESTS'
add_test(passes true)
add_test(skipped sh -c "exit 77")
set_tests_properties(skipped PROPERTIES SKIP_RETURN_CODE 77)
add_test(fails sh -c "echo '100% tests passed, 0 tests failed out of 9'; exit 1")
TESTS
failures=0

# expect COUNT CTEST-ARGUMENT...: ctest run so is read as having run COUNT tests.
expect() {
    local count=$1 read
    shift
    "$ctest" --output-on-failure "$@" >log 2>&1 || true
    read=$(tests_run log)
    if [ "$read" != "$count" ]; then
        echo "FAIL: ctest ${*:-(every test)} ran $count tests, read as '$read':"
        cat log
        failures=$((failures + 1))
    fi
}

expect 2 -R '^(passes|skipped)$'
expect 0 -R nosuchtest
expect 3
echo "a build that failed before its tests" >log
if [ -n "$(tests_run log)" ]; then
    echo "FAIL: a log with no ctest run in it is read as $(tests_run log) tests"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "the tests each ctest run ran are read from its summary"
