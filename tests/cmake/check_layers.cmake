# Configures the layer_check project once per case and compares the outcome: a link the layers
# allow configures, any other fails with a message naming both targets.
# Run: cmake -DOUTFITTER_CMAKE_DIR=... -DWORK_DIR=... -P check_layers.cmake
set(cases
  # from            to                how           expected
  "DesignGraft      platform_notes    PUBLIC        configures"
  "platform_domino  platform_notes    HEADERS_FROM  configures"
  "ComLayer         NotesPickers      PUBLIC        configures"
  "nsfadmin         dxl               PUBLIC        configures"
  "platform_notes   DesignGraft       PUBLIC        fails"
  "platform_win     platform_notes    HEADERS_FROM  fails"
  "platform_com     platform_vcl      PUBLIC        fails"
  "NotesPickers     DesignGraft       PUBLIC        fails"
  "DbOutfitter      ComLayer          PUBLIC        fails"
  "dxl              dboutfitter-cli   PUBLIC        fails")

set(faults)
foreach(case IN LISTS cases)
  string(REGEX REPLACE " +" ";" case "${case}")
  list(GET case 0 from)
  list(GET case 1 to)
  list(GET case 2 how)
  list(GET case 3 expected)
  set(build ${WORK_DIR}/${from}-${to})
  file(REMOVE_RECURSE ${build})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/layer_check -B ${build}
            -DOUTFITTER_CMAKE_DIR=${OUTFITTER_CMAKE_DIR}
            -DLINK_FROM=${from} -DLINK_TO=${to} -DHOW=${how}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(expected STREQUAL "configures" AND NOT result EQUAL 0)
    list(APPEND faults "${from} -> ${to} (${how}) should configure:\n${output}")
  elseif(expected STREQUAL "fails")
    string(REGEX REPLACE "[ \n]+" " " flat "${output}")
    if(result EQUAL 0)
      list(APPEND faults "${from} -> ${to} (${how}) configured, should fail")
    elseif(NOT flat MATCHES "${from} \\(layer [a-z]+\\) links ${to}")
      list(APPEND faults "${from} -> ${to} (${how}) failed without naming both:\n${output}")
    endif()
  endif()
endforeach()

# A target the table misses fails at its declaration.
set(build ${WORK_DIR}/unlisted)
file(REMOVE_RECURSE ${build})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/layer_check -B ${build}
          -DOUTFITTER_CMAKE_DIR=${OUTFITTER_CMAKE_DIR}
          -DLINK_FROM=unlisted_library -DLINK_TO=platform_win -DHOW=PUBLIC
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0 OR NOT output MATCHES "unlisted_library has no layer")
  list(APPEND faults "a target without a layer was accepted:\n${output}")
endif()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
