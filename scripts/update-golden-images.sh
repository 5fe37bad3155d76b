#!/usr/bin/env bash
# Draws the reference pictures of the drawing tests again (tests/fixtures/golden/*.png), on a
# display of its own with the fonts the tests use. Run it after a deliberate change of the look,
# then look at the pictures before committing them.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_ROOT=${VELLUMOR_BUILD_ROOT:-$ROOT/build}

bash "$ROOT/scripts/build.sh" test --target model_GoldenImageGuiTest
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
VELLUMOR_UPDATE_GOLDEN=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$BUILD_ROOT/test/tests/model_GoldenImageGuiTest" --gtest_filter='References/*'
echo "update-golden-images.sh: references written to tests/fixtures/golden/"
