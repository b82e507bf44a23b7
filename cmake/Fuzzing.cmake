# libFuzzer targets for the readers of outside input. They need clang++ (GCC has no libFuzzer),
# so they are built with it directly, only on request and only where it exists; none of them
# is part of CTest. scripts/fuzz builds the umbrella target `fuzz` and runs them all.
find_program(OUTFITTER_CLANGXX NAMES clang++ clang++-14)
if(OUTFITTER_CLANGXX)
  add_custom_target(fuzz)
endif()

# outfitter_add_fuzzer(TARGET PROGRAM SOURCES src... INCLUDES dir... [DEFINES def...]
#                      [LINK target...] [DEPENDS file...])
# Builds the program bin/PROGRAM from the sources (relative to the calling folder), with the
# include folders and definitions given (generator expressions allowed), linked against the
# files of the LINK targets. TARGET builds it and joins `fuzz`.
function(outfitter_add_fuzzer target program)
  if(NOT OUTFITTER_CLANGXX)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;INCLUDES;DEFINES;LINK;DEPENDS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(defines)
  if(ARG_DEFINES)
    set(defines "-D$<JOIN:${ARG_DEFINES},$<SEMICOLON>-D>")
  endif()
  set(libraries)
  set(built_here)  # the linked libraries this build makes, to be made first
  foreach(library IN LISTS ARG_LINK)
    list(APPEND libraries $<TARGET_FILE:${library}> -Wl,-rpath,$<TARGET_FILE_DIR:${library}>)
    get_target_property(imported ${library} IMPORTED)
    if(NOT imported)
      list(APPEND built_here ${library})
    endif()
  endforeach()
  set(out ${OUTFITTER_BIN_DIR}/${program})
  add_custom_command(OUTPUT ${out}
    COMMAND ${OUTFITTER_CLANGXX} -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined
            "-I$<JOIN:${ARG_INCLUDES},;-I>" ${defines}
            ${ARG_SOURCES} ${libraries} -o ${out}
    DEPENDS ${ARG_SOURCES} ${ARG_DEPENDS} ${built_here}
    COMMENT "Building the libFuzzer target ${program}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  if(NOT TARGET ${target})
    add_custom_target(${target})
    add_dependencies(fuzz ${target})
  endif()
  add_custom_target(${program}_build DEPENDS ${out})
  add_dependencies(${target} ${program}_build)
endfunction()
