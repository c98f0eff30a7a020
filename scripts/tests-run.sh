# shellcheck shell=bash
# Sourced, not run: how scripts/test.sh reads, from a part's output, how many
# tests its ctest ran.

# tests_run LOG: the number of tests in the summary that the last ctest run
# in LOG ended with (0 when it found none; skipped tests count, as they ran),
# or nothing when no ctest run ended there. The last summary is ctest's own:
# a failing test's output, shown before it, may hold another's.
tests_run() {
    sed -nE 's/^No tests were found!!!$/0/p; s/^[0-9]+% tests passed, [0-9]+ tests failed out of ([0-9]+)$/\1/p' "$1" |
        tail -n 1
}
