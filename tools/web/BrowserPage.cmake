# The browser build's output: flapclimb.js and flapclimb.wasm, the packed assets (flapclimb.data,
# the game's own fonts among them), and our own page with its manifest, icons and service worker,
# all in the build folder.
file(GLOB BROWSER_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
target_sources(flapclimb PRIVATE ${BROWSER_APP_SOURCES})
set_target_properties(flapclimb PROPERTIES SUFFIX ".js")

# SDL's audio resumes on the page's taps and keys with this (web/library.js); the list is read from a
# file because its '$' names do not survive the link command's quoting.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/library-functions.json" [=[["$autoResumeAudioContext", "$dynCall"]]=])
set(PAGE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/web")
target_link_options(flapclimb PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS','addRunDependency','removeRunDependency']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/library-functions.json"
  "SHELL:--pre-js ${PAGE_DIR}/pre.js" "SHELL:--js-library ${PAGE_DIR}/library.js"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets")
set_property(TARGET flapclimb APPEND PROPERTY LINK_DEPENDS "${PAGE_DIR}/pre.js" "${PAGE_DIR}/library.js")
configure_file("${PAGE_DIR}/index.html" "${CMAKE_CURRENT_BINARY_DIR}/index.html" COPYONLY)
configure_file("${PAGE_DIR}/manifest.webmanifest" "${CMAKE_CURRENT_BINARY_DIR}/manifest.webmanifest" COPYONLY)
set(PAGE_FILES index.html flapclimb.js flapclimb.wasm flapclimb.data manifest.webmanifest)
foreach(size 32 128 256 512)
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/desktop/icons/${size}.png" "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}.png" COPYONLY)
  list(APPEND PAGE_FILES icons/${size}.png)
endforeach()
# The service worker names the set of files it keeps after their contents, so it follows each build.
list(JOIN PAGE_FILES "," PAGE_FILE_LIST)
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/sw.js"
                   COMMAND "${CMAKE_COMMAND}" -DPAGE_DIR=${PAGE_DIR} -DOUT_DIR=${CMAKE_CURRENT_BINARY_DIR}
                           -DFILES=${PAGE_FILE_LIST} -P "${CMAKE_CURRENT_SOURCE_DIR}/tools/web/ServiceWorker.cmake"
                   DEPENDS flapclimb "${PAGE_DIR}/sw.js" "${PAGE_DIR}/index.html" "${PAGE_DIR}/manifest.webmanifest"
                           "${CMAKE_CURRENT_SOURCE_DIR}/tools/web/ServiceWorker.cmake"
                   VERBATIM)
add_custom_target(service_worker ALL DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/sw.js")
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/*")
set_property(TARGET flapclimb APPEND PROPERTY LINK_DEPENDS ${ASSET_FILES})
