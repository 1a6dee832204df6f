# Shared build rules: one static library per source folder, one test binary per test folder.
find_package(PkgConfig REQUIRED)

# Flags for our own code only; third-party headers come in as system includes.
set(RM_WARNINGS -Wall -Wextra -Wshadow -Wsign-conversion -Wnon-virtual-dtor -Woverloaded-virtual
    -Wimplicit-fallthrough -Wnull-dereference -Werror)
set(RM_FP_FLAGS -ffp-contract=off -fno-fast-math)

if(RAVELMOOR_SANITIZE)
  add_compile_options(-fsanitize=${RAVELMOOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${RAVELMOOR_SANITIZE})
endif()

# The fuzz build instruments every library for coverage; only the fuzz targets link the
# libFuzzer driver (fuzz/CMakeLists.txt).
option(RAVELMOOR_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(RAVELMOOR_FUZZ)
  # clang 14 cannot emit the function-type check's data for coroutine frames.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# The ThreadSanitizer run builds only the suites labelled "threads", the optimised run of
# ./dev test only those labelled "deterministic" (results that must not depend on the build).
foreach(group threads_tests deterministic_tests benchmarks)
  if(NOT TARGET ${group})
    add_custom_target(${group})
  endif()
endforeach()

function(rm_apply_flags target)
  target_compile_options(${target} PRIVATE ${RM_WARNINGS} ${RM_FP_FLAGS})
endfunction()

# Script exposure lives in bindings.cpp and *_bindings.cpp files.
set(RM_BINDING_SOURCE_REGEX "/(bindings|[^/]*_bindings)\\.cpp$")

# rm_library(NAME <target> [RECURSE] [FENCED] [SOURCES ...] [DEPS ...])
# Without SOURCES every .cpp of the current folder is compiled; with RECURSE those of its
# sub-folders too, so a sub-folder that belongs to the same library needs no CMake of its own.
# FENCED leaves the folder's binding files to rm_script_library and makes the configuration
# fail when the library reaches the Lua binding layer (see rm_check_fence).
function(rm_library)
  cmake_parse_arguments(A "RECURSE;FENCED" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES AND A_RECURSE)
    file(GLOB_RECURSE A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  elseif(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(A_FENCED)
    list(FILTER A_SOURCES EXCLUDE REGEX "${RM_BINDING_SOURCE_REGEX}")
    set_property(GLOBAL APPEND PROPERTY RM_FENCED_TARGETS ${A_NAME})
  endif()
  if(A_SOURCES)
    add_library(${A_NAME} STATIC ${A_SOURCES})
    target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${A_NAME} PUBLIC ${A_DEPS})
    rm_apply_flags(${A_NAME})
  else()
    add_library(${A_NAME} INTERFACE)
    target_include_directories(${A_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${A_NAME} INTERFACE ${A_DEPS})
  endif()
endfunction()

# rm_script_library(NAME <target> DEPS ...)
# The script exposure of a fenced folder: its binding files, sub-folders included, linked with
# the binding layer.
function(rm_script_library)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources INCLUDE REGEX "${RM_BINDING_SOURCE_REGEX}")
  rm_library(NAME ${A_NAME} SOURCES ${sources} DEPS ${A_DEPS} rm_lua)
endfunction()

# Collects into `out` the targets `target` links, directly or not. Link-only edges (private
# dependencies of static libraries) are followed too but marked "LINK_ONLY:<target>", since
# they give the linker an archive without giving the compiler its headers.
function(rm_link_closure target out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  set(seen ${pending})
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^LINK_ONLY:" "" name "${item}")
    if(NOT TARGET ${name})
      continue()
    endif()
    get_target_property(links ${name} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    foreach(link ${links})
      if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(link "LINK_ONLY:${CMAKE_MATCH_1}")
      elseif(item MATCHES "^LINK_ONLY:")
        set(link "LINK_ONLY:${link}")
      endif()
      if(NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Simulation libraries do not see the binding layer: none of them may link rm_lua, nor take
# the Lua headers from rm_lua_core other than as a link-only archive.
function(rm_check_fence)
  get_property(fenced GLOBAL PROPERTY RM_FENCED_TARGETS)
  foreach(target ${fenced})
    rm_link_closure(${target} closure)
    if("rm_lua" IN_LIST closure OR "LINK_ONLY:rm_lua" IN_LIST closure OR "rm_lua_core" IN_LIST closure)
      message(FATAL_ERROR "${target} is a simulation library but reaches the Lua binding layer; "
                          "its script exposure belongs in ${target}_script")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rm_check_fence)

# rm_executable(NAME <target> [SOURCES ...] [DEPS ...])
function(rm_executable)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS})
  rm_apply_flags(${A_NAME})
endfunction()

# rm_test(NAME <target> [PER_TEST] [SOURCES ...] [DEPS ...] [LABELS ...])
# One GoogleTest binary; label "threads" marks suites that also run under ThreadSanitizer,
# label "deterministic" suites that also run in the optimised build.
# PER_TEST registers every test case as a ctest entry of its own, run in a fresh process, for
# suites whose cases leave process-wide state behind; the entries of one binary still run one
# at a time (a resource lock), as they did in one process.
include(GoogleTest)
function(rm_test)
  cmake_parse_arguments(A "PER_TEST" "NAME" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${A_NAME} PRIVATE
    RM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  rm_apply_flags(${A_NAME})
  # Optimised test code trips GCC's null-dereference analysis inside the standard library's
  # inlined containers and streams (vector relocation, stream buffers), which it cannot prove
  # non-null; the analysis stays on for everything else.
  target_compile_options(${A_NAME} PRIVATE -Wno-null-dereference)
  # Several labels form one list argument; escaped so that it survives the property lists.
  string(REPLACE ";" "\\;" labels "${A_LABELS}")
  set(properties TIMEOUT 600)
  if(A_LABELS)
    list(APPEND properties LABELS "${labels}")
  endif()
  if(A_PER_TEST)
    gtest_discover_tests(${A_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TEST_PREFIX "${A_NAME}."
      DISCOVERY_MODE PRE_TEST PROPERTIES ${properties} RESOURCE_LOCK ${A_NAME})
  else()
    add_test(NAME ${A_NAME} COMMAND ${A_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${A_NAME} PROPERTIES TIMEOUT 600)
    if(A_LABELS)
      set_tests_properties(${A_NAME} PROPERTIES LABELS "${A_LABELS}")
    endif()
  endif()
  if("threads" IN_LIST A_LABELS)
    add_dependencies(threads_tests ${A_NAME})
  endif()
  if("deterministic" IN_LIST A_LABELS)
    add_dependencies(deterministic_tests ${A_NAME})
  endif()
endfunction()

# rm_bench(NAME <target> SOURCES ... DEPS ...)
function(rm_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark)
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
  rm_apply_flags(${A_NAME})
  # Like the tests: optimised benchmark code trips the null-dereference analysis inside the
  # standard library's inlined containers.
  target_compile_options(${A_NAME} PRIVATE -Wno-null-dereference)
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${A_NAME})
endfunction()

# rm_fenced_library(NAME <target> [FOLDERS ...] [DEPS ...] [SCRIPT_DEPS ...])
# The simulation library NAME from the .cpp of the current folder and of the sub-folders named
# in FOLDERS (not all sub-folders, as RECURSE would take), fenced like rm_library FENCED; the
# binding files of the same folders form NAME_script, which links NAME, the Lua layer and
# SCRIPT_DEPS.
function(rm_fenced_library)
  cmake_parse_arguments(A "" "NAME" "FOLDERS;DEPS;SCRIPT_DEPS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(folder ${A_FOLDERS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(script_sources ${sources})
  list(FILTER script_sources INCLUDE REGEX "${RM_BINDING_SOURCE_REGEX}")
  rm_library(NAME ${A_NAME} FENCED SOURCES ${sources} DEPS ${A_DEPS})
  if(script_sources)
    rm_library(NAME ${A_NAME}_script SOURCES ${script_sources} DEPS ${A_NAME} rm_lua ${A_SCRIPT_DEPS})
  endif()
endfunction()
