# Cross toolchain for 64-bit Windows: Debian's mingw-w64 (x86_64, posix threads).
# Builds Qt itself (scripts/windows-qt, without prefixes) and the suite (preset
# windows), which finds Qt and googletest for Windows in the prefixes that
# scripts/windows-qt built, and Qt's host tools (moc, rcc, uic) in Debian's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(vorlaneMingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER /usr/bin/${vorlaneMingw}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${vorlaneMingw}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${vorlaneMingw}-windres)
set(CMAKE_AR /usr/bin/${vorlaneMingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${vorlaneMingw}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP /usr/bin/${vorlaneMingw}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${vorlaneMingw})
if(VORLANE_WINDOWS_PREFIXES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VORLANE_WINDOWS_PREFIXES})
  list(APPEND CMAKE_PREFIX_PATH ${VORLANE_WINDOWS_PREFIXES})
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler checks of try_compile see the same prefixes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORLANE_WINDOWS_PREFIXES)
