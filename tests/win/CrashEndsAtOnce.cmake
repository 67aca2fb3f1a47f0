# A program that crashes in the test prefix ends at once with a failure and
# wine's backtrace, instead of waiting in the debugger's dialog for the
# test's whole time, so that a crash shows as one.
#   cmake -DEMULATOR=... -DPROGRAM=... -P CrashEndsAtOnce.cmake
# The limit only stops a wait that would otherwise last the test's 300 s.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out
                TIMEOUT 60)
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the crashing program did not end by itself: ${status}\n${out}")
endif()
# Its status may be 0 (winedbg ends the program after its backtrace): the
# report is what fails a test, by the FAIL_REGULAR_EXPRESSION every Windows
# test carries (tests/CMakeLists.txt), so the report must be there.
if(NOT out MATCHES "Unhandled page fault on read access" OR NOT out MATCHES "Backtrace:")
  message(FATAL_ERROR "no crash report with a backtrace in the program's output:\n${out}")
endif()
