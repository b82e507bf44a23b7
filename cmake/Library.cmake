# outfitter_add_library(NAME SHARED|MODULE|STATIC|OBJECT|INTERFACE
#                       [WINDOWS_NAME file]
#                       [SOURCES src...]
#                       [INCLUDE_PUBLIC dir...] [INCLUDE_PRIVATE dir...]
#                       [PUBLIC target...] [PRIVATE target...]
#                       [HEADERS_FROM target...])
#
# The one way a library or module of the suite is declared. Relative folders are taken from
# the calling folder. An INTERFACE library (headers only) takes INCLUDE_PUBLIC, PUBLIC and
# HEADERS_FROM.
#
# - Every target has its layer in cmake/Layers.cmake; the configure checks its links there.
# - HEADERS_FROM takes the include folders of targets whose declarations this one uses
#   without linking them (a module reached only through COM, a library loaded at run time),
#   and passes them on; the layer check sees them as links.
# - Symbols are hidden: only what a public header marks with its layer's export macro
#   (WINAPI_EXPORT, STDAPI, NSFAPI_EXPORT, NOTES_EXPORT, VCL_EXPORT) is exported.
# - WINDOWS_NAME keeps a module's Windows file name (DesignGraft.dll, ComLayer.ocx, ...): an
#   ELF shared object found next to the executable through $ORIGIN.
# - Modules (MODULE, or anything with a Windows name) are loaded and unloaded at run time:
#   GCC's unique symbols (from inline statics) would pin them in memory, so they are off.
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

function(_outfitter_headers_from name scope)
  foreach(source IN LISTS ARGN)
    target_include_directories(${name} ${scope}
      $<TARGET_PROPERTY:${source},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set_property(TARGET ${name} APPEND PROPERTY OUTFITTER_HEADERS_FROM ${ARGN})
endfunction()

function(outfitter_add_library name kind)
  cmake_parse_arguments(ARG "" "WINDOWS_NAME"
    "SOURCES;INCLUDE_PUBLIC;INCLUDE_PRIVATE;PUBLIC;PRIVATE;HEADERS_FROM" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "outfitter_add_library(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT kind MATCHES "^(SHARED|MODULE|STATIC|OBJECT|INTERFACE)$")
    message(FATAL_ERROR "outfitter_add_library(${name}): kind must be SHARED, MODULE, STATIC, OBJECT or INTERFACE, not '${kind}'")
  endif()

  if(kind STREQUAL "INTERFACE")
    if(ARG_SOURCES OR ARG_INCLUDE_PRIVATE OR ARG_PRIVATE OR ARG_WINDOWS_NAME)
      message(FATAL_ERROR "outfitter_add_library(${name}): a header library takes only INCLUDE_PUBLIC, PUBLIC and HEADERS_FROM")
    endif()
    add_library(${name} INTERFACE)
    outfitter_layer_require(${name})
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE_PUBLIC})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    _outfitter_headers_from(${name} INTERFACE ${ARG_HEADERS_FROM})
    return()
  endif()

  add_library(${name} ${kind} ${ARG_SOURCES})
  outfitter_layer_require(${name})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_PUBLIC} PRIVATE ${ARG_INCLUDE_PRIVATE})
  _outfitter_headers_from(${name} PUBLIC ${ARG_HEADERS_FROM})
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
