#!/usr/bin/env bash
# Prints how far the insole's near-black edge stands out from the floor beside it in each tint of the
# palette: the lowest contrast on the target's row and, worn, over the field, as the unit test
# InsoleContrast.EdgeStandsAtThreeToOneAgainstTheFloorInEveryTint measures it on the frames the game
# draws (it fails below 3 : 1). Builds the tests first, in build/test (the dev preset); runs them on
# an X server of their own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev --target kwel_tests >/dev/null
cd build/test/tests
ALSOFT_DRIVERS=null "$root/tests/e2e/xserver.py" ./kwel_tests --gtest_brief=1 \
    --gtest_filter='InsoleContrast.EdgeStandsAtThreeToOneAgainstTheFloorInEveryTint' 2>&1 |
    grep -v "vertical sync"
