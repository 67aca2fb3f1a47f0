# The tests' wine processes start with the address space not laid out at
# random, as scripts/windows.sh runs them: Debian's wine has no preloader to
# keep wine's fixed addresses free, and about one start in a few thousand
# failed at once otherwise. This script is started as they are, by ctest.
#   cmake -P FixedAddresses.cmake
file(READ /proc/self/personality personality)
string(STRIP "${personality}" personality)
math(EXPR no_randomize "0x${personality} & 0x0040000")  # ADDR_NO_RANDOMIZE
if(no_randomize EQUAL 0)
  message(FATAL_ERROR "the tests' processes start with the address space laid out at random (personality "
                      "${personality}): run them as scripts/windows.sh does")
endif()
