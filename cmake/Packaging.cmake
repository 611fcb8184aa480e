# The window installed as a desktop application (`cmake --install build --prefix P`): the executable in
# bin/, its desktop entry, the icon in the hicolor theme, the AppStream metadata and the build's
# screenshot of the open book under share/; and the Debian package of the same files (`cpack -G DEB`,
# run in build/). Native builds with the shell only.

# The identity and version are the shell's own constants (shell/ApplicationIdentity.h), read here so that
# they are written once.
set(identity_header "${PROJECT_SOURCE_DIR}/shell/ApplicationIdentity.h")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${identity_header}")
file(READ "${identity_header}" identity_text)
function(vellamore_identity_value variable name)
  if(NOT identity_text MATCHES "constexpr [a-z_:]+ ${name} = \"?([^\";]+)\"?;")
    message(FATAL_ERROR "${identity_header} holds no ${name}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
vellamore_identity_value(VELLAMORE_APP_ID ApplicationId)
vellamore_identity_value(VELLAMORE_PRODUCT_NAME ProductName)
vellamore_identity_value(version_major VersionMajor)
vellamore_identity_value(version_minor VersionMinor)
vellamore_identity_value(version_patch VersionPatch)
vellamore_identity_value(VELLAMORE_RELEASE_DATE ReleaseDate)
set(VELLAMORE_VERSION "${version_major}.${version_minor}.${version_patch}")

# The stand-in story, texts and pictures are the project's own, under no public licence.
set(VELLAMORE_CONTENT_LICENSE "LicenseRef-proprietary")
# Metadata names a screenshot by a web address only: set this to where share/vellamore/screenshots/
# open-book.png is published, and the metadata shows it; left empty, it names none.
set(VELLAMORE_SCREENSHOT_URL "" CACHE STRING "Web address of the published open-book screenshot")

include(GNUInstallDirs)
set(desktop_in "${PROJECT_SOURCE_DIR}/shell/desktop")
set(desktop_out "${CMAKE_BINARY_DIR}/desktop")

# The executable is installed with its icons: `./vellamore play` builds this target alone.
add_dependencies(vellamore icons)
install(TARGETS vellamore RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The entry starts the executable by its installed path, so an entry under any prefix starts its own.
install(CODE "
  set(VELLAMORE_PRODUCT_NAME \"${VELLAMORE_PRODUCT_NAME}\")
  set(VELLAMORE_APP_ID \"${VELLAMORE_APP_ID}\")
  set(VELLAMORE_INSTALLED_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vellamore\")
  configure_file(\"${desktop_in}/entry.desktop.in\" \"${desktop_out}/${VELLAMORE_APP_ID}.desktop\" @ONLY)
")
install(FILES "${desktop_out}/${VELLAMORE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

foreach(side 16 32 48 256)
  install(FILES "${CMAKE_BINARY_DIR}/icons/icon-${side}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps"
          RENAME "${VELLAMORE_APP_ID}.png")
endforeach()

set(VELLAMORE_SCREENSHOTS "")
if(VELLAMORE_SCREENSHOT_URL)
  set(VELLAMORE_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The open book</caption>
      <image type=\"source\" width=\"900\" height=\"650\">${VELLAMORE_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file("${desktop_in}/metainfo.xml.in" "${desktop_out}/${VELLAMORE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${desktop_out}/${VELLAMORE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The screenshot: the built window under a display of its own, opened on the book. It needs the window
# tests' programs (`./vellamore test` installs them); without them the build and the install have none.
set(screenshot "${CMAKE_BINARY_DIR}/screenshots/open-book.png")
find_program(VELLAMORE_XVFB Xvfb)
find_program(VELLAMORE_OPENBOX openbox)
find_program(VELLAMORE_XDOTOOL xdotool)
find_program(VELLAMORE_IMPORT import)
if(VELLAMORE_XVFB AND VELLAMORE_OPENBOX AND VELLAMORE_XDOTOOL AND VELLAMORE_IMPORT)
  add_custom_command(OUTPUT "${screenshot}"
    COMMAND bash "${PROJECT_SOURCE_DIR}/tools/screenshot/open-book.sh" $<TARGET_FILE:vellamore> "${screenshot}"
    DEPENDS vellamore "${PROJECT_SOURCE_DIR}/tools/screenshot/open-book.sh"
            "${PROJECT_SOURCE_DIR}/e2e/window/window-lib.sh"
    COMMENT "Screenshot of the open book" VERBATIM)
  add_custom_target(screenshot ALL DEPENDS "${screenshot}")
else()
  message(STATUS "No screenshot of the open book: Xvfb, openbox, xdotool or ImageMagick's import is missing")
endif()
install(FILES "${screenshot}" DESTINATION "${CMAKE_INSTALL_DATADIR}/vellamore/screenshots" OPTIONAL)

# The Debian package: its dependencies are the packages of the libraries the executable links, as
# dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellamore)
set(CPACK_PACKAGE_VERSION "${VELLAMORE_VERSION}")
set(CPACK_PACKAGE_VENDOR morvanel)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VELLAMORE_PRODUCT_NAME}, an illustrated tale of the sea")
set(CPACK_PACKAGE_DESCRIPTION "An illustrated interactive-fiction game in three chapters, read and played as an
open book in a window of its own.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vellamore)
# Installed with DESTDIR under the prefix /usr, so that the desktop entry's Exec line names /usr/bin.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "morvanel")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
