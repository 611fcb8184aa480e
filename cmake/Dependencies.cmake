# Third-party libraries under one name in both builds: vellamore::pugixml and vellamore::pcre2.
# Natively they are Debian's packages; under emscripten the static builds of Debian's source
# packages that `./vellamore` makes in build-wasm/deps/install.

if(EMSCRIPTEN)
  set(VELLAMORE_WASM_DEPS "${CMAKE_SOURCE_DIR}/build-wasm/deps/install"
      CACHE PATH "Prefix of the WebAssembly builds of pcre2 and pugixml")
  function(vellamore_wasm_dependency name library)
    set(file "${VELLAMORE_WASM_DEPS}/lib/${library}")
    if(NOT EXISTS "${file}")
      message(WARNING "${file} is missing: run ./vellamore to build the WebAssembly dependencies")
      return()
    endif()
    add_library(vellamore::${name} STATIC IMPORTED GLOBAL)
    set_target_properties(vellamore::${name} PROPERTIES IMPORTED_LOCATION "${file}"
                          INTERFACE_INCLUDE_DIRECTORIES "${VELLAMORE_WASM_DEPS}/include")
  endfunction()
  vellamore_wasm_dependency(pugixml libpugixml.a)
  vellamore_wasm_dependency(pcre2 libpcre2-8.a)
  if(TARGET vellamore::pcre2)
    set_property(TARGET vellamore::pcre2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS PCRE2_STATIC)
  endif()
elseif(VELLAMORE_MODULES MATCHES "(^|;)(toolkit|player|game)(;|$)")
  # Natively only the modules that read XML or match patterns need them (the shell and tools do not).
  find_package(pugixml REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VELLAMORE_PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
  add_library(vellamore::pugixml INTERFACE IMPORTED GLOBAL)
  target_link_libraries(vellamore::pugixml INTERFACE pugixml::pugixml)
  add_library(vellamore::pcre2 INTERFACE IMPORTED GLOBAL)
  target_link_libraries(vellamore::pcre2 INTERFACE PkgConfig::VELLAMORE_PCRE2)
endif()

if(TARGET vellamore::pcre2)
  set_property(TARGET vellamore::pcre2 APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS PCRE2_CODE_UNIT_WIDTH=8)
endif()
