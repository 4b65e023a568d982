# vorlane_install_program(<name> [DESKTOP_ENTRY <file.in>] [AUTOSTART_ENTRY <file.in>])
#
# What one program installs, declared in its own folder, which holds its icon
# (<name>.svg) and its manual page (<name>.1) beside its sources:
# - the program in lib/vorlane/ (lumoset and lumora keep their settings files
#   beside it) and a relative link in bin/, so that the tree can be moved;
# - its icon in the hicolor theme, as SVG and as PNGs rendered at build time;
# - its manual page, compressed as Debian wants it;
# - its desktop entries, written at install time with the installed path
#   (@VORLANE_BIN@ in the .in file): DESKTOP_ENTRY into share/applications/,
#   AUTOSTART_ENTRY into share/vorlane/autostart/ (copied by the user into
#   ~/.config/autostart/ to start the program with every session).
if(WIN32)
  return() # cmake/windows/VorlaneWindows.cmake has the Windows form
endif()
set(VORLANE_LIBEXEC lib/vorlane)
set(VORLANE_ICON_SIZES 16 22 24 32 48 64 128 256)

# vorlane_rendered_icon(<svg> <output> <size>): the rule that renders one SVG
# icon into a PNG of one size, by the icon renderer built in packaging/.
function(vorlane_rendered_icon svg output size)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND vorlane_render_icon ${svg} ${size} ${output}
    DEPENDS vorlane_render_icon ${svg}
    VERBATIM)
endfunction()

function(vorlane_install_program name)
  cmake_parse_arguments(ARG "" "DESKTOP_ENTRY;AUTOSTART_ENTRY" "" ${ARGN})

  install(TARGETS ${name} RUNTIME DESTINATION ${VORLANE_LIBEXEC})
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ../${VORLANE_LIBEXEC}/${name}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/bin/${name}\")
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${name}\")")

  set(svg ${CMAKE_CURRENT_SOURCE_DIR}/${name}.svg)
  install(FILES ${svg} DESTINATION share/icons/hicolor/scalable/apps)
  set(pngs)
  foreach(size IN LISTS VORLANE_ICON_SIZES)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${name}.png)
    vorlane_rendered_icon(${svg} ${png} ${size})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    list(APPEND pngs ${png})
  endforeach()

  # Debian wants manual pages compressed, without a time stamp in the gzip header.
  set(manual ${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz)
  add_custom_command(OUTPUT ${manual}
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1 > ${manual}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}.1)
  install(FILES ${manual} DESTINATION share/man/man1)
  add_custom_target(${name}_installed_files ALL DEPENDS ${pngs} ${manual})

  foreach(kind DESKTOP_ENTRY AUTOSTART_ENTRY)
    if(ARG_${kind})
      if(kind STREQUAL DESKTOP_ENTRY)
        set(destination share/applications)
      else()
        set(destination share/vorlane/autostart)
      endif()
      get_filename_component(entry ${ARG_${kind}} NAME)
      string(REGEX REPLACE "(-autostart)?\\.desktop\\.in$" ".desktop" entry ${entry})
      install(CODE "
        set(VORLANE_BIN \"\${CMAKE_INSTALL_PREFIX}/bin\")
        configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/${ARG_${kind}}\"
                       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${entry}\" @ONLY)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${destination}/${entry}\")
        message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${entry}\")")
    endif()
  endforeach()
endfunction()
