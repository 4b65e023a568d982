# Run at install time: writes the desktop entries with the programs' installed
# path, which is only known then (cmake --install --prefix, or a package build).
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(VORLANE_BIN "${CMAKE_INSTALL_PREFIX}/bin")
foreach(entry pictarn sendora spoolet)
  configure_file(${VORLANE_PACKAGING_DIR}/${entry}.desktop.in
                 ${root}/share/applications/${entry}.desktop @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/applications/${entry}.desktop")
  message(STATUS "Installing: ${root}/share/applications/${entry}.desktop")
endforeach()
configure_file(${VORLANE_PACKAGING_DIR}/spoolet-autostart.desktop.in
               ${root}/share/vorlane/autostart/spoolet.desktop @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_PREFIX}/share/vorlane/autostart/spoolet.desktop")
message(STATUS "Installing: ${root}/share/vorlane/autostart/spoolet.desktop")
