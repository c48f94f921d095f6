# Run by cmake --install: writes the desktop entry for the prefix being
# installed to. The entry starts the launcher, which starts the viewer.

set(prefix "${CMAKE_INSTALL_PREFIX}")
set(HMX_DESKTOP_EXEC "\"${prefix}/bin/launcher\"")
set(HMX_DESKTOP_ICON "${prefix}/share/icons/hicolor/scalable/apps/${HMX_DESKTOP_ID}.svg")

set(entry "$ENV{DESTDIR}${prefix}/share/applications/${HMX_DESKTOP_ID}.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${HMX_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
