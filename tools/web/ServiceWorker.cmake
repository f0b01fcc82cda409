# Writes the page's service worker (web/sw.js) into the build folder with the list of the files it
# keeps and a set name made from their contents. Run as
# `cmake -DPAGE_DIR=<web> -DOUT_DIR=<build> -DFILES=a,b -P ServiceWorker.cmake`.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(quoted "\"./\"")
foreach(file IN LISTS FILES)
  file(SHA256 "${OUT_DIR}/${file}" digest)
  string(APPEND digests "${digest}")
  string(APPEND quoted ", \"${file}\"")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING "${build}" 0 16 build)
file(READ "${PAGE_DIR}/sw.js" worker)
string(REPLACE "@BUILD@" "${build}" worker "${worker}")
string(REPLACE "@FILES@" "${quoted}" worker "${worker}")
file(WRITE "${OUT_DIR}/sw.js" "${worker}")
