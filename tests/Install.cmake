# Installs the build into a fresh prefix, then plays the installed game from another directory.
# Run as `cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -P Install.cmake`.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/elsewhere")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
set(id com.flapclimb.FlapClimb)
foreach(file bin/flapclimb share/flapclimb/assets/scenes/scenes.json share/applications/${id}.desktop
             share/metainfo/${id}.metainfo.xml share/icons/hicolor/scalable/apps/${id}.svg
             share/icons/hicolor/48x48/apps/${id}.png share/icons/hicolor/512x512/apps/${id}.png)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Installed without the build's debug information.
execute_process(COMMAND readelf --section-headers --wide "${prefix}/bin/flapclimb" OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(rc OR sections MATCHES "\\.debug_info")
  message(FATAL_ERROR "the installed game is not stripped (${rc})")
endif()

execute_process(COMMAND "${prefix}/bin/flapclimb" --version WORKING_DIRECTORY "${WORK_DIR}/elsewhere"
                OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(rc OR NOT version MATCHES "assets: ${prefix}/share/flapclimb/assets")
  message(FATAL_ERROR "the installed game does not take its installed assets (${rc}):\n${version}")
endif()

file(WRITE "${WORK_DIR}/play.txt" [=[
{"cmd":"advance","seconds":2.1}
{"cmd":"click","path":"Canvas/MainMenu/Play"}
{"cmd":"advance","seconds":1}
{"cmd":"static","name":"GameManager.Enable"}
{"cmd":"quit"}
]=])
execute_process(COMMAND "${prefix}/bin/flapclimb" --headless --automation --seed 1 --data-dir "${WORK_DIR}/data"
                WORKING_DIRECTORY "${WORK_DIR}/elsewhere" INPUT_FILE "${WORK_DIR}/play.txt"
                OUTPUT_VARIABLE replies ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(rc OR NOT replies MATCHES "\"value\":true")
  message(FATAL_ERROR "the installed game did not play a run (${rc}):\n${replies}\n${errors}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
