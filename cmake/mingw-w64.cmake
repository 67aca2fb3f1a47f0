# Cross-build for 64-bit Windows with Debian's mingw-w64, posix thread model
# (std::thread and std::mutex need it). Programs are linked statically, so
# nothing but Windows' own DLLs is needed beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config would offer the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# The header-only packages (CLI11, nlohmann-json) come from the build machine.
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-packages CACHE PATH "")
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64-packages CACHE PATH "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Tests and the program run under wine on the build machine.
find_program(DEADWOOD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(DEADWOOD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DEADWOOD_WINE})
endif()

# Boost's header-only Math from the build machine, in a folder of its own too.
set(DEADWOOD_HOST_BOOST ${CMAKE_BINARY_DIR}/host-headers/Boost)
if(NOT EXISTS ${DEADWOOD_HOST_BOOST}/boost AND EXISTS /usr/include/boost)
  file(MAKE_DIRECTORY ${DEADWOOD_HOST_BOOST})
  file(CREATE_LINK /usr/include/boost ${DEADWOOD_HOST_BOOST}/boost SYMBOLIC)
endif()
set(Boost_INCLUDE_DIR ${DEADWOOD_HOST_BOOST} CACHE PATH "")
set(Boost_NO_BOOST_CMAKE ON CACHE BOOL "")
