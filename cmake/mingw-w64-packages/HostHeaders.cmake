# Header-only libraries of the build machine, seen by the cross compiler
# through a folder of their own: /usr/include itself would bring the build
# machine's C library headers in front of the target's.
function(deadwood_host_headers target name)
  set(dir ${CMAKE_BINARY_DIR}/host-headers/${target})
  if(NOT EXISTS ${dir}/${name})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK /usr/include/${name} ${dir}/${name} SYMBOLIC)
  endif()
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${dir})
  endif()
endfunction()
