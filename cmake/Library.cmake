# outfitter_add_library(NAME SHARED|MODULE|STATIC|INTERFACE
#                       [WINDOWS_NAME file]
#                       [SOURCES src...]
#                       [INCLUDE_PUBLIC dir...] [INCLUDE_PRIVATE dir...]
#                       [PUBLIC target...] [PRIVATE target...])
#
# The one way a library or module of the suite is declared. Relative folders are taken from
# the calling folder. An INTERFACE library (headers only) takes INCLUDE_PUBLIC and PUBLIC.
#
# - Symbols are hidden: only what a public header marks with its layer's export macro
#   (WINAPI_EXPORT, STDAPI, NSFAPI_EXPORT, NOTES_EXPORT, VCL_EXPORT) is exported.
# - WINDOWS_NAME keeps a module's Windows file name (DesignGraft.dll, ComLayer.ocx, ...): an
#   ELF shared object found next to the executable through $ORIGIN.
# - Modules (MODULE, or anything with a Windows name) are loaded and unloaded at run time:
#   GCC's unique symbols (from inline statics) would pin them in memory, so they are off.
function(outfitter_add_library name kind)
  cmake_parse_arguments(ARG "" "WINDOWS_NAME"
    "SOURCES;INCLUDE_PUBLIC;INCLUDE_PRIVATE;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "outfitter_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT kind MATCHES "^(SHARED|MODULE|STATIC|INTERFACE)$")
    message(FATAL_ERROR "outfitter_add_library(${name}): kind must be SHARED, MODULE, STATIC or INTERFACE, not '${kind}'")
  endif()

  if(kind STREQUAL "INTERFACE")
    if(ARG_SOURCES OR ARG_INCLUDE_PRIVATE OR ARG_PRIVATE OR ARG_WINDOWS_NAME)
      message(FATAL_ERROR "outfitter_add_library(${name}): a header library takes only INCLUDE_PUBLIC and PUBLIC")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE_PUBLIC})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    return()
  endif()

  add_library(${name} ${kind} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_PUBLIC} PRIVATE ${ARG_INCLUDE_PRIVATE})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  set_target_properties(${name} PROPERTIES
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)

  if(ARG_WINDOWS_NAME)
    get_filename_component(_stem ${ARG_WINDOWS_NAME} NAME_WE)
    get_filename_component(_ext ${ARG_WINDOWS_NAME} LAST_EXT)
    set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${_stem} SUFFIX ${_ext})
  endif()
  if((kind STREQUAL "MODULE" OR ARG_WINDOWS_NAME) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
  endif()
endfunction()
