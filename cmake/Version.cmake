# suite_version: the generated header "suite_version.h" with OUTFITTER_VERSION (from project())
# and the `--version` answer every program gives.
configure_file(${CMAKE_CURRENT_LIST_DIR}/suite_version.h.in
  ${CMAKE_BINARY_DIR}/generated/suite_version.h @ONLY)
outfitter_add_library(suite_version INTERFACE INCLUDE_PUBLIC ${CMAKE_BINARY_DIR}/generated)
