# The installed application keeps the build tree's shape: the programs in
# bin/, the resource folder beside it (bin/../Resources, where the viewer
# looks), the C libraries in lib/ (found through $ORIGIN/../lib), and a
# desktop entry with its icon under share/, so the prefix can be moved as a
# whole. Default prefix: /opt/trelvis (set in the top CMakeLists).

# The desktop entry's Exec line quotes the prefix; a prefix that would need
# escaping twice is refused before anything is copied.
if(TARGET viewer)
  install(CODE [[
    if(CMAKE_INSTALL_PREFIX MATCHES "[\"`$\\%\n]")
      message(FATAL_ERROR "install prefix \"${CMAKE_INSTALL_PREFIX}\": the desktop entry cannot name a path with \" ` $ \\ or %")
    endif()
  ]])
endif()

install(TARGETS hmxcore dvsysenv hmxutil hmxstream LIBRARY DESTINATION lib)

if(NOT TARGET viewer)
  return()
endif()

install(TARGETS viewer launcher RUNTIME DESTINATION bin)
install(DIRECTORY ${HMX_RESOURCE_DIR}/ DESTINATION Resources)

set(HMX_DESKTOP_ID dorvu-trelvis)
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${HMX_DESKTOP_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps)

# The entry names the final prefix (without DESTDIR), which is only known at
# install time: cmake --install --prefix can change it.
install(CODE "
  set(HMX_DESKTOP_TEMPLATE \"${CMAKE_SOURCE_DIR}/resources/desktop/${HMX_DESKTOP_ID}.desktop.in\")
  set(HMX_DESKTOP_ID \"${HMX_DESKTOP_ID}\")
  set(HMX_DESKTOP_WMCLASS \"$<TARGET_FILE_NAME:viewer>\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallDesktopEntry.cmake)

# Installs the build into a scratch prefix and starts the installed viewer
# through the desktop entry, on a private X server.
add_test(NAME install.layout
  COMMAND ${HMX_X11_RUNNER} ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
set_tests_properties(install.layout PROPERTIES
  LABELS install-x11 TIMEOUT 180 PROCESSORS 2)
