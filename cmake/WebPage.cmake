# The browser build's page: firestep.html with its .js, .wasm and the .data of preloaded files (the game's
# data, a font cut down to the glyphs the game shows, and the scenario scripts the browser tests run).
set(FS_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/backend/web)
set(FS_WEB_FONT ${CMAKE_BINARY_DIR}/font/firestep-web.ttf)
file(GLOB_RECURSE fs_web_text CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/src/*.cpp
     ${CMAKE_SOURCE_DIR}/src/*.h)
file(GLOB_RECURSE fs_web_preloaded CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/docs/scenarios/*)
add_custom_command(OUTPUT ${FS_WEB_FONT}
                   COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/web-font.py
                           /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ${FS_WEB_FONT} ${CMAKE_SOURCE_DIR}
                   DEPENDS ${CMAKE_SOURCE_DIR}/tools/web-font.py ${fs_web_text} VERBATIM)
add_custom_target(fs_web_font DEPENDS ${FS_WEB_FONT})
add_dependencies(firestep fs_web_font)

set_target_properties(firestep PROPERTIES SUFFIX ".html")
set_property(TARGET firestep APPEND PROPERTY LINK_DEPENDS ${FS_WEB_DIR}/shell.html ${FS_WEB_DIR}/pre.js
             ${FS_WEB_DIR}/library.js ${FS_WEB_FONT} ${fs_web_preloaded})
target_link_options(firestep PRIVATE
  # SHELL: keeps each option with its value (CMake drops repeated options otherwise).
  "SHELL:--shell-file ${FS_WEB_DIR}/shell.html"
  "SHELL:--pre-js ${FS_WEB_DIR}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${FS_WEB_FONT}@/fonts/firestep-web.ttf"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/docs/scenarios@/scenarios"
  -lidbfs.js
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sEXIT_RUNTIME=1
  -sFORCE_FILESYSTEM=1
  # The browser tests read the page's files and ask where an element lies.
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  "SHELL:--js-library ${FS_WEB_DIR}/library.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['firestep_sdl_audio_helpers']"
  # Debian's emcc fails in its HTML minifier.
  -sMINIFY_HTML=0)
