# The browser build's output: flapclimb.js and flapclimb.wasm, the packed assets (flapclimb.data)
# and our own page, all in the build folder.
file(GLOB BROWSER_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
target_sources(flapclimb PRIVATE ${BROWSER_APP_SOURCES})
set_target_properties(flapclimb PROPERTIES SUFFIX ".js")

# SDL's audio resumes on the page's first tap or key with this; the list is read from a file because
# its '$' names do not survive the link command's quoting.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/library-functions.json" [=[["$autoResumeAudioContext", "$dynCall"]]=])
set(FONT_DIR "/usr/share/fonts/truetype/dejavu")
set(PAGE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/web")
target_link_options(flapclimb PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS','addRunDependency','removeRunDependency']"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/library-functions.json"
  "SHELL:--pre-js ${PAGE_DIR}/pre.js"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET flapclimb APPEND PROPERTY LINK_DEPENDS "${PAGE_DIR}/pre.js")
configure_file("${PAGE_DIR}/index.html" "${CMAKE_CURRENT_BINARY_DIR}/index.html" COPYONLY)
file(GLOB_RECURSE ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/*")
set_property(TARGET flapclimb APPEND PROPERTY LINK_DEPENDS ${ASSET_FILES})
