# outfitter_check_interfaces(TARGET HEADER file TYPE_LIBRARY file)
# The dual interfaces of a COM server are written twice: as C++ in the header its clients
# include and as the type library text the module carries. Before TARGET is built,
# CheckInterfaces.cmake compares the two and stops the build on any disagreement.
set(OUTFITTER_CHECK_INTERFACES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CheckInterfaces.cmake)

function(outfitter_check_interfaces target)
  cmake_parse_arguments(ARG "" "HEADER;TYPE_LIBRARY" "" ${ARGN})
  if(NOT ARG_HEADER OR NOT ARG_TYPE_LIBRARY OR ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "outfitter_check_interfaces(${target} HEADER file TYPE_LIBRARY file)")
  endif()
  foreach(file HEADER TYPE_LIBRARY)
    cmake_path(ABSOLUTE_PATH ARG_${file} BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_interfaces.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${ARG_HEADER} -DTYPE_LIBRARY=${ARG_TYPE_LIBRARY}
            -DSTAMP=${stamp} -P ${OUTFITTER_CHECK_INTERFACES_SCRIPT}
    DEPENDS ${ARG_HEADER} ${ARG_TYPE_LIBRARY} ${OUTFITTER_CHECK_INTERFACES_SCRIPT}
    COMMENT "Checking the interfaces of ${target} against its type library"
    VERBATIM)
  add_custom_target(${target}_interfaces DEPENDS ${stamp})
  add_dependencies(${target} ${target}_interfaces)
endfunction()
