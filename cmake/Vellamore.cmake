# Shared helpers for the modules' CMake files.

# Warnings as errors for the project's own native code.
function(vellamore_warnings target)
  if(NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
endfunction()

# The test executables' own sources are compiled for checking, not for speed or for stepping through:
# -O1 with line tables takes half the time of -O2 with full debug information (the libraries under
# test keep the build type's flags), and one unity file per few sources parses GoogleTest and the
# project headers once instead of in every file. A target whose files share helper names in anonymous
# namespaces says NO_UNITY to vellamore_tests.
option(VELLAMORE_UNITY_TESTS "Compile each test executable's sources in unity batches" ON)
function(vellamore_test_build_settings target no_unity)
  target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:-O1;-g1>")
  if(VELLAMORE_UNITY_TESTS AND NOT no_unity)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A fixture in an anonymous namespace is fine in its own file; gcc warns once that file is included.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# vellamore_tests(NAME name [NO_UNITY] SOURCES ... LIBS ...): one GoogleTest executable registered with
# CTest.
function(vellamore_tests)
  if(EMSCRIPTEN OR NOT VELLAMORE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "NO_UNITY" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  vellamore_warnings(${T_NAME})
  vellamore_test_build_settings(${T_NAME} ${T_NO_UNITY})
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  string(REGEX REPLACE "/.*" "" module "${folder}")
  if(VELLAMORE_SANITIZE)
    if(module IN_LIST VELLAMORE_ASAN_MODULES)
      add_dependencies(unit_tests ${T_NAME})
    endif()
    return()
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
  # The same executable of the sanitizer build, run whole (its cases would each pay its start-up).
  if(VELLAMORE_ASAN_BUILD AND module IN_LIST VELLAMORE_ASAN_MODULES)
    set(asan_dir ${VELLAMORE_ASAN_BUILD}/${folder})
    add_test(NAME asan.${T_NAME} COMMAND ${asan_dir}/${T_NAME} WORKING_DIRECTORY ${asan_dir})
    set_tests_properties(asan.${T_NAME} PROPERTIES LABELS asan TIMEOUT 1200 ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()

# vellamore_link_text_libraries(target): links pugixml and PCRE2 (8-bit, UTF): the targets
# vellamore::pugixml and vellamore::pcre2 of cmake/Dependencies.cmake, Debian's natively and the
# static WebAssembly builds of build-wasm/deps under emscripten.
function(vellamore_link_text_libraries target)
  target_link_libraries(${target} PUBLIC vellamore::pugixml vellamore::pcre2)
endfunction()
