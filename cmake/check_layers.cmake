# Checks the include directions between layers: cmake -DSOURCE_DIR=<tree with src/> -P check_layers.cmake
# Fails, naming every offending line, when a file includes from a layer it may not see, when a
# member folder's header includes a sibling member folder's header instead of forward-declaring,
# or when simulation code includes a Lua header.

# One line per layer: "<folder under src>: <folders it may include from>". A file belongs to the
# longest folder of the table that holds it; folders not in the table are not checked, and a
# layer may always include from itself. Script exposure (bindings.cpp, *_bindings.cpp and their
# headers) sits above every layer of its folder and is checked only for what it may include.
# The interface effects (battle/hud) only decorate: the simulation never sees them, the agent
# above it may.
set(RM_LAYERS
  "battle/base: "
  "battle/pool: battle/base"
  "battle/map: battle/base battle/pool"
  "battle/rules: battle/base battle/pool"
  "battle/hud: battle/base battle/pool"
  "battle: battle/base battle/pool battle/map battle/rules"
  "battle/agent: battle battle/base battle/pool battle/map battle/rules battle/hud"
  "battle/lab: battle battle/base battle/pool battle/map battle/rules battle/hud battle/agent"
)

# Folders of one layer that refer to each other: their headers forward-declare one another, only
# .cpp files include sideways. Headers of the layer's own folder (the world) may include none of
# them, so the world header stays below the members, which may include it.
set(RM_MEMBER_FOLDERS battle/units battle/skills battle/buffs battle/projectiles)
set(RM_MEMBER_OWNER battle)

# Where Lua headers are refused: every checked layer except script exposure.
set(RM_LUA_INCLUDE_REGEX "^(platform/lua/|lua\\.h|lua\\.hpp|lauxlib\\.h|lualib\\.h|luaconf\\.h)")

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: pass -DSOURCE_DIR=<folder holding src/>")
endif()

set(layer_names "")
foreach(entry ${RM_LAYERS})
  string(REGEX MATCH "^([^:]+):(.*)$" _ "${entry}")
  set(name "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  separate_arguments(allowed)
  list(APPEND layer_names "${name}")
  set("allowed_${name}" ${allowed})
endforeach()

# The layer of a path under src/ (empty when none holds it).
function(layer_of path out)
  set(best "")
  set(best_length 0)
  foreach(name ${layer_names})
    string(LENGTH "${name}" length)
    if(path MATCHES "^${name}/" AND length GREATER best_length)
      set(best "${name}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

function(member_folder_of path out)
  set(found "")
  foreach(folder ${RM_MEMBER_FOLDERS})
    if(path MATCHES "^${folder}/")
      set(found "${folder}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(is_script path out)
  get_filename_component(name "${path}" NAME)
  if(name MATCHES "^(bindings|.*_bindings)\\.(h|cpp)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
set(checked 0)
get_filename_component(src "${SOURCE_DIR}/src" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.cpp")
list(SORT files)
foreach(file ${files})
  layer_of("${file}" layer)
  if(layer STREQUAL "")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  is_script("${file}" file_is_script)
  member_folder_of("${file}" file_member)
  get_filename_component(file_dir "${file}" DIRECTORY)
  file(STRINGS "${src}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" target "${line}")
    if(NOT file_is_script AND target MATCHES "${RM_LUA_INCLUDE_REGEX}")
      list(APPEND problems "${file}: simulation code includes the Lua header ${target}")
      continue()
    endif()
    layer_of("${target}" target_layer)
    if(target_layer STREQUAL "")
      continue()
    endif()
    is_script("${target}" target_is_script)
    if(target_is_script AND NOT file_is_script)
      list(APPEND problems "${file}: simulation code includes the script exposure ${target}")
      continue()
    endif()
    if(file_is_script)
      # Script exposure may include its own layer and everything below it.
      if(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allowed_${layer})
        list(APPEND problems "${file}: includes ${target} from layer ${target_layer}, which layer ${layer} may not see")
      endif()
      continue()
    endif()
    if(NOT target_layer STREQUAL layer AND NOT target_layer IN_LIST allowed_${layer})
      list(APPEND problems "${file}: includes ${target} from layer ${target_layer}, which layer ${layer} may not see")
      continue()
    endif()
    if(NOT file MATCHES "\\.h$" OR NOT layer STREQUAL RM_MEMBER_OWNER)
      continue()
    endif()
    member_folder_of("${target}" target_member)
    if(target_member STREQUAL "" OR target_member STREQUAL file_member)
      continue()
    endif()
    if(file_member STREQUAL "")
      list(APPEND problems "${file}: the world header includes the member header ${target}")
    else()
      list(APPEND problems "${file}: header includes ${target} of the sibling folder ${target_member} (forward-declare it instead)")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "layering broken:\n  ${text}")
endif()
message(STATUS "layering holds (${checked} files checked)")
