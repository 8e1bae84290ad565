# The Debian package (scripts/package.sh): the programs and simulators in /usr/bin, their data
# under /usr/share/aerion, desktop entries and icons. Run-time dependencies come from the
# programs' shared libraries (dpkg-shlibdeps), plus what Qt loads or the windows use without
# linking it.

install(FILES "${PROJECT_SOURCE_DIR}/resources/logo/default-logo.jpg" DESTINATION share/aerion)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/resources/icons/16" "${PROJECT_SOURCE_DIR}/resources/icons/32"
        DESTINATION share/aerion/icons FILES_MATCHING PATTERN "*.png")
install(FILES "${PROJECT_SOURCE_DIR}/resources/icons/README.md" DESTINATION share/aerion/icons)
foreach(program aerion kinprotocolo)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/${program}.desktop" DESTINATION share/applications)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/${program}.svg"
          DESTINATION share/icons/hicolor/scalable/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME aerion)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Exercise-test station and treadmill controller bench tool")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "aerion is the station of an exercise-test laboratory: persons, groups, evaluators and\n"
    "protocols; live tests with the Interface sensor box over a serial line; thresholds, reports\n"
    "and spreadsheet exports. KinProtocolo is the bench tool of the treadmill's controller board.\n"
    "interface-sim and ergosim play both devices on pseudo-terminals.")
set(AERION_PACKAGE_CONTACT "Aerion maintainers <aerion@localhost>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${AERION_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/package")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's SQLite driver is a plug-in (no link dependency); the Portuguese texts of Qt's dialogs and the
# Liberation fonts of the graphs and reports are data.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n, fonts-liberation")
include(CPack)
