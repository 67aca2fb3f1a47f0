# The test prefix sees wine's own fonts only: none of the fonts installed on
# the build machine, whose set differs from machine to machine, is among the
# fonts wine registered (each of those is a path on Z:, the machine's root).
#   cmake -DEMULATOR=... -P PrefixFontsOnly.cmake
execute_process(COMMAND ${EMULATOR} reg query "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"
                RESULT_VARIABLE status OUTPUT_VARIABLE fonts)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "reg query of the prefix's fonts failed (${status})")
endif()
string(REGEX MATCHALL "[^\n]*REG_SZ[ \t]+[Zz]:\\\\[^\n]*" outside "${fonts}")
if(outside)
  list(LENGTH outside count)
  list(GET outside 0 first)
  string(STRIP "${first}" first)
  message(FATAL_ERROR "${count} fonts of the machine in the test prefix, the first: ${first}")
endif()
