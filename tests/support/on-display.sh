#!/usr/bin/env bash
# Runs a GUI test program on a display of its own. Under scripts/test.sh, CTest hands each GUI
# test one of the Xvfb servers that the script started, one per parallel job, as the resource
# "display" (no two tests share one at a time); run any other way (ctest by hand, the program
# itself through CTest without the resource file), the program gets a fresh server from xvfb-run.
# Either server runs without auto-repeat (-r): on a busy machine a simulated key's release comes
# late, and the server would type the key again meanwhile.
set -e
if [[ -n ${CTEST_RESOURCE_GROUP_0_DISPLAY:-} ]]; then
  id=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
  export DISPLAY=:${id%%,*}
  # A server outlives the tests before this one: the test main puts the pointer and the buttons
  # back to where a fresh server has them.
  export VELLUMOR_SHARED_DISPLAY=1
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -r" "$@"
