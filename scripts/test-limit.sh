# The limit of one CTest test (one suite, run as one process) in seconds, shared by
# scripts/test.sh and scripts/stress-gui.sh, so that a green run under busy loops means the test
# script passes under that load. It guards against a hang, it does not measure speed: a suite that
# takes 20 s on a quiet machine of two cores took up to 300 s beside a build of another clone, so
# the limit leaves every suite at less than half of it there. A creeping suite shows first in the
# slowest suites the scripts print at their end. Sourced, not run; VELLUMOR_TEST_TIMEOUT overrides.
# It is the one limit of a test: CTest gives it to each test as its own, and every wait of a test
# that guards against a hang ends before it (tests/support/TestLimit.h); the build reads the
# default here for a test program run by hand. Exported, for CTest to read when it lists the tests.
VELLUMOR_TEST_TIMEOUT=${VELLUMOR_TEST_TIMEOUT:-600}
export VELLUMOR_TEST_TIMEOUT
