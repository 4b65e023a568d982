# Install-time script: copies into the installation the DLLs that the given
# programs and plugins import, followed through the import tables of each DLL
# copied, from the given folders (Qt's and mingw-w64's); DLLs found nowhere
# there are the system's own. Each copy is stripped: the DLLs come with their
# debugging sections (libstdc++-6.dll: 23 MB, 2 MB without).
# file(GET_RUNTIME_DEPENDENCIES) cannot serve here: it looks the lower-cased
# names up, which a Linux file system does not find ("qt6core.dll").
#   vorlaneDllUsers    the .exe and plugin files whose imports are followed
#   vorlaneDllFolders  where the DLLs to copy lie
#   vorlaneObjdump, vorlaneStrip   mingw-w64's binutils
# The install script that includes this one runs under no policies of its own.
cmake_policy(VERSION 3.25)

# Windows finds a DLL whatever the case of its name: the index is by lower-case name.
foreach(folder IN LISTS vorlaneDllFolders)
  file(GLOB dlls "${folder}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED "dll_${key}")
      set("dll_${key}" "${dll}")
    endif()
  endforeach()
endforeach()

set(queue ${vorlaneDllUsers})
set(seen)
set(copies)
while(queue)
  list(POP_FRONT queue user)
  execute_process(COMMAND "${vorlaneObjdump}" -p "${user}"
    OUTPUT_VARIABLE imports RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${vorlaneObjdump} cannot read the import table of ${user}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${imports}")
  foreach(line IN LISTS names)
    string(REGEX REPLACE "^DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(key IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${key}")
    if(DEFINED "dll_${key}")
      list(APPEND copies "${dll_${key}}")
      list(APPEND queue "${dll_${key}}")
    endif()
  endforeach()
endwhile()

foreach(dll IN LISTS copies)
  file(INSTALL "${dll}" DESTINATION "${CMAKE_INSTALL_PREFIX}")
  get_filename_component(name "${dll}" NAME)
  execute_process(COMMAND "${vorlaneStrip}" --strip-all "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${name}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${vorlaneStrip} failed on ${name}")
  endif()
endforeach()
