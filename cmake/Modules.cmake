# Module files keep their Windows names (DesignGraft.dll, ComLayer.ocx, ...) although they
# are ELF shared objects; the loader finds them next to the executable through $ORIGIN.
function(outfitter_windows_module target file_name)
  get_filename_component(_stem ${file_name} NAME_WE)
  get_filename_component(_ext ${file_name} LAST_EXT)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${_stem}
    SUFFIX ${_ext}
    NO_SONAME OFF
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
