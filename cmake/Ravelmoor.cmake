# Shared build rules: one static library per source folder, one test binary per test folder.
find_package(PkgConfig REQUIRED)

# Flags for our own code only; third-party headers come in as system includes.
set(RM_WARNINGS -Wall -Wextra -Werror)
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

# The ThreadSanitizer run builds only the suites labelled "threads".
if(NOT TARGET threads_tests)
  add_custom_target(threads_tests)
endif()

function(rm_apply_flags target)
  target_compile_options(${target} PRIVATE ${RM_WARNINGS} ${RM_FP_FLAGS})
endfunction()

# rm_library(NAME <target> [SOURCES ...] [DEPS ...])
# Without SOURCES every .cpp of the current folder (not sub-folders) is compiled.
function(rm_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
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

# rm_test(NAME <target> [SOURCES ...] [DEPS ...] [LABELS ...])
# One GoogleTest binary; label "threads" marks suites that also run under ThreadSanitizer.
function(rm_test)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${A_NAME} PRIVATE
    RM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RM_BINARY_DIR="${PROJECT_BINARY_DIR}")
  rm_apply_flags(${A_NAME})
  add_test(NAME ${A_NAME} COMMAND ${A_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${A_NAME} PROPERTIES TIMEOUT 600)
  if(A_LABELS)
    set_tests_properties(${A_NAME} PROPERTIES LABELS "${A_LABELS}")
  endif()
  if("threads" IN_LIST A_LABELS)
    add_dependencies(threads_tests ${A_NAME})
  endif()
endfunction()

# rm_bench(NAME <target> SOURCES ... DEPS ...)
function(rm_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} benchmark::benchmark)
  rm_apply_flags(${A_NAME})
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
