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
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()

# vellamore_link_text_libraries(target): links pugixml and PCRE2 (8-bit, UTF): the targets
# vellamore::pugixml and vellamore::pcre2 of cmake/Dependencies.cmake, Debian's natively and the
# static WebAssembly builds of build-wasm/deps under emscripten.
function(vellamore_link_text_libraries target)
  target_link_libraries(${target} PUBLIC vellamore::pugixml vellamore::pcre2)
endfunction()
