# Shared helpers for the modules' CMake files.

# Warnings as errors for the project's own native code.
function(vellamore_warnings target)
  if(NOT EMSCRIPTEN)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  endif()
endfunction()

# vellamore_tests(NAME name SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
function(vellamore_tests)
  if(EMSCRIPTEN OR NOT VELLAMORE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  vellamore_warnings(${T_NAME})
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
