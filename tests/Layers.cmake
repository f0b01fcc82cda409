# What the include views cannot stop: SDL is in the system include path, a relative include
# walks around any view, and the run controller shares the game's view with the modules it
# drives (none of them may include it: they read RunState and report through RunController).
# Run as `cmake -DSOURCE_DIR=<repo>/src -P Layers.cmake`.
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.inl")
set(faults "")
foreach(source IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<SDL" AND NOT source MATCHES "^platform/")
      list(APPEND faults "${source}: SDL is included outside the platform: ${line}")
    endif()
    if(line MATCHES "[\"<]game/run/" AND NOT source MATCHES "^(game/run/|game/Modules.cpp|app/)")
      list(APPEND faults "${source}: a module below the run controller includes it: ${line}")
    endif()
    if(line MATCHES "\"\\.\\./|/\\.\\./")
      list(APPEND faults "${source}: a relative include reaches around the layer views: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
