# Runs the window tests of FILTER at DPI (192 is a scale of 200 %): the wine
# prefix's LogPixels set for the run and put back to 96 afterwards, also when
# the tests fail.
#   cmake -DEMULATOR=... -DTEST=... -DFILTER=... -DDPI=... -P AtDpi.cmake
set(key "HKCU\\Control Panel\\Desktop")
execute_process(COMMAND ${EMULATOR} reg add ${key} /v LogPixels /t REG_DWORD /d ${DPI} /f OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND ${EMULATOR} ${TEST} --gtest_filter=${FILTER} RESULT_VARIABLE status)
execute_process(COMMAND ${EMULATOR} reg add ${key} /v LogPixels /t REG_DWORD /d 96 /f OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window tests at ${DPI} DPI failed (${status})")
endif()
