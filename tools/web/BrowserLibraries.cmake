# The libraries tools/web/build-deps.sh built for the browser, linked by full path so that the
# compiler pulls in none of its own downloadable ports.
set(FLAPCLIMB_WEB_PREFIX "" CACHE PATH "Where tools/web/build-deps.sh installed the browser's libraries")
if(NOT EXISTS "${FLAPCLIMB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "FLAPCLIMB_WEB_PREFIX (\"${FLAPCLIMB_WEB_PREFIX}\") holds no browser libraries: "
                      "build with tools/build-web.sh")
endif()

add_library(browser_libraries INTERFACE)
# Before the compiler's own SDL headers, which are of older versions than the libraries linked here.
target_include_directories(browser_libraries BEFORE INTERFACE "${FLAPCLIMB_WEB_PREFIX}/include/SDL2")
target_include_directories(browser_libraries SYSTEM INTERFACE
                           "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/compat" "${FLAPCLIMB_WEB_PREFIX}/include")
foreach(name SDL2_mixer SDL2_ttf SDL2_image SDL2 freetype box2d fmt sqlite3)
  target_link_libraries(browser_libraries INTERFACE "${FLAPCLIMB_WEB_PREFIX}/lib/lib${name}.a")
endforeach()
# The game's code throws and catches; its sequences rely on tail calls between coroutines.
# The coroutine shim (src/platform/web/compat) is the one use of the experimental names.
target_compile_options(browser_libraries INTERFACE -fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
target_link_options(browser_libraries INTERFACE -fexceptions -mtail-call)

set(PLATFORM_LIBRARIES browser_libraries)
# Built for size: the whole page is held to 2 MB gzipped (tools/web/page-size.sh), most of it this
# code, which -Os makes about 85 KB smaller than -O3.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Os")
# The desktop's web requests (curl) and font lookup (fontconfig) have browser stand-ins in src/platform/web/.
set(PLATFORM_EXCLUDED "/src/platform/services/Curl(Http|Library)\\.cpp$|/src/platform/render/FontFile\\.cpp$")
