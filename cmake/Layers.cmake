# The layers of the suite, lowest first, and the one check that keeps every link going down.
#
# Each tier holds layers; each layer names its targets. A target may link
#   - a target of its own layer (the parts of one component),
#   - a target of a lower tier that is not a deliverable (the platform and the contract are
#     there for everyone above them),
#   - anything, if it is a test or a benchmark (every target defined under tests/ or bench/),
#   - a deliverable of another layer only where the sanctions below say so.
# Everything else (a link up, sideways, or from one deliverable into another) fails the
# configure with both targets named. The check runs once, when the top folder is done, over
# every target of the tree; a library or program missing from the table fails it too.
# Links made for headers alone (outfitter_add_library's HEADERS_FROM) are checked the same way.
include_guard(GLOBAL)

set(OUTFITTER_LAYER_TIERS
  "win version"
  "com vcl"
  "notesapi"
  "notes"
  "domino"
  "contract"
  "engine pickers dxl"
  "comlayer"
  "outfitter rollout tools packaging")
# The first tier of deliverables: from here up, components lean on each other only where
# sanctioned.
set(OUTFITTER_FIRST_DELIVERABLE_TIER 6)

set(OUTFITTER_LAYER_win platform_win)
set(OUTFITTER_LAYER_version suite_version)
set(OUTFITTER_LAYER_com platform_com)
set(OUTFITTER_LAYER_vcl platform_vcl)
# The Notes declarations include the COM headers (domino.h declares the Domino objects'
# interfaces), so they sit above COM.
set(OUTFITTER_LAYER_notesapi notesapi)
set(OUTFITTER_LAYER_notes platform_notes platform_notes_store platform_notes_faults)
set(OUTFITTER_LAYER_domino platform_domino)
# The suite's own contract (the design elements, the profile, the log format).
set(OUTFITTER_LAYER_contract tavo)
set(OUTFITTER_LAYER_engine DesignGraft designgraft_binding)
set(OUTFITTER_LAYER_pickers NotesPickers notespickers_store)
set(OUTFITTER_LAYER_dxl dxl)
set(OUTFITTER_LAYER_comlayer comlayer_tlb comlayer_parts ComLayer)
set(OUTFITTER_LAYER_outfitter outfitter_app DbOutfitter)
set(OUTFITTER_LAYER_rollout rollout dboutfitter-cli)
set(OUTFITTER_LAYER_tools tools_common nsfadmin_sources nsfadmin reg regsvr comcall)
set(OUTFITTER_LAYER_packaging render_icon)

# "layer target": the deliverables' sanctioned links into another deliverable.
set(OUTFITTER_LAYER_SANCTIONS
  # ComLayer.ocx is the automation face of the picker library.
  "comlayer NotesPickers"
  # DbOutfitter reaches ComLayer through COM with its declarations, and runs the engine
  # through its binding; dboutfitter-cli runs the same binding.
  "outfitter comlayer_tlb"
  "outfitter designgraft_binding"
  "rollout designgraft_binding"
  # The rollout's plan asks the DXL export whether a raw form's kept records can show the
  # client subform, so it refuses what a later export would.
  "rollout dxl"
  # nsfadmin's import and export commands are the DXL library on the command line.
  "tools dxl"
  # The rollout borrows the tools' command-line parser; it goes once the contract library
  # carries what the two share.
  "rollout tools_common")

set(OUTFITTER_LAYER_CHECKS_FOLDERS ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/bench)

# outfitter_layer_of(TARGET OUT_LAYER OUT_TIER): the layer and tier of a target of the tree;
# "checks" (above every tier) for tests and benchmarks, empty for a target the table misses.
function(outfitter_layer_of target out_layer out_tier)
  list(LENGTH OUTFITTER_LAYER_TIERS tier_count)
  set(tier 0)
  foreach(layers IN LISTS OUTFITTER_LAYER_TIERS)
    string(REPLACE " " ";" layers "${layers}")
    foreach(layer IN LISTS layers)
      if(target IN_LIST OUTFITTER_LAYER_${layer})
        set(${out_layer} ${layer} PARENT_SCOPE)
        set(${out_tier} ${tier} PARENT_SCOPE)
        return()
      endif()
    endforeach()
    math(EXPR tier "${tier} + 1")
  endforeach()
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(checks IN LISTS OUTFITTER_LAYER_CHECKS_FOLDERS)
    cmake_path(IS_PREFIX checks "${folder}" NORMALIZE under_checks)
    if(under_checks)
      set(${out_layer} checks PARENT_SCOPE)
      set(${out_tier} ${tier_count} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_layer} "" PARENT_SCOPE)
  set(${out_tier} "" PARENT_SCOPE)
endfunction()

# outfitter_layer_require(TARGET): stops the configure at once for a target the table misses.
function(outfitter_layer_require target)
  outfitter_layer_of(${target} layer tier)
  if(layer STREQUAL "")
    message(FATAL_ERROR "${target} has no layer: add it to the table in cmake/Layers.cmake")
  endif()
endfunction()

# The targets a target links (or takes headers from) that are targets of this tree: generator
# expressions that only qualify a link ($<LINK_ONLY:x>, $<BUILD_INTERFACE:x>) are seen through,
# other entries (system libraries, imported packages) are not the tree's to check.
function(_outfitter_linked_targets target out)
  set(linked)
  get_target_property(type ${target} TYPE)
  set(properties INTERFACE_LINK_LIBRARIES OUTFITTER_HEADERS_FROM)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND properties LINK_LIBRARIES)
  endif()
  foreach(property IN LISTS properties)
    get_target_property(entries ${target} ${property})
    if(NOT entries)
      continue()
    endif()
    foreach(entry IN LISTS entries)
      string(REGEX REPLACE "^\\$<(LINK_ONLY|BUILD_INTERFACE):(.*)>$" "\\2" entry "${entry}")
      if(TARGET "${entry}")
        get_target_property(imported ${entry} IMPORTED)
        if(NOT imported)
          list(APPEND linked ${entry})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES linked)
  set(${out} ${linked} PARENT_SCOPE)
endfunction()

# outfitter_link_allowed(FROM TO OUT): TRUE when FROM may link TO, else the reason.
function(outfitter_link_allowed from to out)
  outfitter_layer_of(${from} from_layer from_tier)
  outfitter_layer_of(${to} to_layer to_tier)
  if(from_layer STREQUAL "")
    set(${out} "${from} has no layer: add it to the table in cmake/Layers.cmake" PARENT_SCOPE)
  elseif(to_layer STREQUAL "")
    set(${out} "${to} (linked by ${from}) has no layer: add it to the table in cmake/Layers.cmake"
        PARENT_SCOPE)
  elseif(from_layer STREQUAL to_layer OR from_layer STREQUAL "checks"
         OR "${from_layer} ${to}" IN_LIST OUTFITTER_LAYER_SANCTIONS)
    set(${out} TRUE PARENT_SCOPE)
  elseif(to_tier LESS from_tier AND to_tier LESS OUTFITTER_FIRST_DELIVERABLE_TIER)
    set(${out} TRUE PARENT_SCOPE)
  elseif(to_tier LESS from_tier)
    set(${out} "${from} (layer ${from_layer}) links ${to}, a part of the deliverable ${to_layer}: deliverables link each other only as cmake/Layers.cmake sanctions" PARENT_SCOPE)
  elseif(to_tier EQUAL from_tier)
    set(${out} "${from} (layer ${from_layer}) links ${to} (layer ${to_layer}) beside it: a link goes down the layers of cmake/Layers.cmake" PARENT_SCOPE)
  else()
    set(${out} "${from} (layer ${from_layer}) links ${to} (layer ${to_layer}) above it: a link goes down the layers of cmake/Layers.cmake" PARENT_SCOPE)
  endif()
endfunction()

function(_outfitter_targets_under folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    _outfitter_targets_under(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every library, module and program of the tree against the table; custom targets link nothing.
function(outfitter_check_layers)
  _outfitter_targets_under(${CMAKE_SOURCE_DIR} targets)
  set(faults)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    outfitter_layer_of(${target} layer tier)
    if(layer STREQUAL "")
      list(APPEND faults "${target} has no layer: add it to the table in cmake/Layers.cmake")
      continue()
    endif()
    _outfitter_linked_targets(${target} linked)
    foreach(dependency IN LISTS linked)
      outfitter_link_allowed(${target} ${dependency} allowed)
      if(NOT allowed STREQUAL "TRUE")
        list(APPEND faults "${allowed}")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Layer check failed:\n  ${text}")
  endif()
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL outfitter_check_layers)
