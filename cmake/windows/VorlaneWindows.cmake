# The Windows build on Debian: Qt and googletest for Windows from the cache that
# scripts/windows-qt fills, the host tools that run during the build, the
# programs' icons as resources, and the test programs run under Wine.
if(NOT CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "The Windows build is a cross build: cmake --preset windows")
endif()

if(NOT VORLANE_WINDOWS_PREFIXES)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-qt --prefixes
    OUTPUT_VARIABLE prefixes OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Qt for Windows is not built yet: scripts/build windows builds it first")
  endif()
  set(VORLANE_WINDOWS_PREFIXES "${prefixes}" CACHE STRING "Qt and googletest for Windows (scripts/windows-qt)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VORLANE_WINDOWS_PREFIXES})
list(APPEND CMAKE_PREFIX_PATH ${VORLANE_WINDOWS_PREFIXES})
# moc, rcc and uic are Debian's own, of the same Qt version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
list(GET VORLANE_WINDOWS_PREFIXES 0 VORLANE_WINDOWS_QT)

enable_language(RC)

# The icon renderer runs on the build machine: it is built there, with
# Debian's Qt (which has Qt Svg), as a project of its own.
include(ExternalProject)
set(VORLANE_HOST_TOOLS ${CMAKE_BINARY_DIR}/host-tools)
set(VORLANE_RENDER_ICON ${VORLANE_HOST_TOOLS}/bin/vorlane_render_icon)
ExternalProject_Add(vorlane_host_tools
  SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/host-tools
  BINARY_DIR ${VORLANE_HOST_TOOLS}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVORLANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${VORLANE_HOST_TOOLS}/bin
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${VORLANE_RENDER_ICON})

# vorlane_rendered_icon(<svg> <output> <sizes>): the rule that renders one
# SVG icon into a PNG of one size or an ICO of several ("16,32,48,256").
function(vorlane_rendered_icon svg output sizes)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${VORLANE_RENDER_ICON} ${svg} ${sizes} ${output}
    DEPENDS vorlane_host_tools ${VORLANE_RENDER_ICON} ${svg}
    VERBATIM)
endfunction()

# vorlane_install_program(<name> ...): on Windows, the program carries its
# icon (<name>.svg in its folder) as the executable's icon resource and is
# installed at the top of the installation folder. Desktop entries and
# manual pages are the Linux desktop's.
function(vorlane_install_program name)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/icons/${name}.ico)
  vorlane_rendered_icon(${CMAKE_CURRENT_SOURCE_DIR}/${name}.svg ${ico} "16,24,32,48,64,256")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/icons/${name}.rc)
  file(WRITE ${rc} "// The program's icon, for the Explorer and the task bar.\nIDI_ICON1 ICON \"${ico}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  target_sources(${name} PRIVATE ${rc})
  install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# Test programs run under Wine, in the session that wine-run starts (a
# private prefix, Xvfb, one persistent wineserver) and
# scripts/windows-session stops.
set(VORLANE_WINE_STATE ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
