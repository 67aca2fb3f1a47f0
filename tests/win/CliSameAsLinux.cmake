# Runs deadwood-cli.exe (under the emulator) and the Linux build's deadwood-cli
# on every case of the reference results and wants the same JSON, byte for
# byte. The data files sit in a folder with a Cyrillic name, so the wide
# command line is on the way too.
#   cmake -DLINUX_CLI=... -DWINDOWS_CLI=... -DEMULATOR=... -DGOLDEN=... -DWORK=... -P CliSameAsLinux.cmake
file(READ ${GOLDEN}/golden.json golden)
string(JSON count LENGTH "${golden}" cases)
if(count EQUAL 0)
  message(FATAL_ERROR "no cases in ${GOLDEN}/golden.json")
endif()

set(folder "участок 1")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY "${WORK}/${folder}")
file(GLOB data ${GOLDEN}/*.txt)
file(COPY ${data} DESTINATION "${WORK}/${folder}")

set(differ 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  set(args --json)
  foreach(pair IN ITEMS "length;-L" "conifer;--conifer" "deciduous;--deciduous"
                        "carbon_fraction;--carbon-fraction" "runs;-n" "seed;--seed")
    list(GET pair 0 key)
    list(GET pair 1 option)
    string(JSON value GET "${golden}" cases ${i} ${key})
    list(APPEND args ${option} ${value})
  endforeach()
  string(JSON file GET "${golden}" cases ${i} file)
  list(APPEND args "${folder}/${file}")

  execute_process(COMMAND ${LINUX_CLI} ${args} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE linux RESULT_VARIABLE linuxStatus)
  execute_process(COMMAND ${EMULATOR} ${WINDOWS_CLI} ${args} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE windows RESULT_VARIABLE windowsStatus)
  if(NOT linuxStatus EQUAL 0 OR linux STREQUAL "")
    message(FATAL_ERROR "case ${i} (${file}): the Linux build gave status ${linuxStatus}")
  endif()
  if(NOT linux STREQUAL windows OR NOT windowsStatus EQUAL linuxStatus)
    message(SEND_ERROR "case ${i} (${file}): Windows differs\n Linux:   ${linux}\n Windows: ${windows} (status ${windowsStatus})")
    math(EXPR differ "${differ} + 1")
  else()
    message(STATUS "case ${i} (${file}): same JSON")
  endif()
endforeach()
if(differ GREATER 0)
  message(FATAL_ERROR "${differ} of ${count} cases differ")
endif()
