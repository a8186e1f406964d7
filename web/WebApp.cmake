# The game as a page: slowstrike.js and .wasm, the packed files (slowstrike.data) and our own
# index.html, all in build-web/bin/. The packed files sit at fixed paths in the page's file system:
# the content, the build's own content, the settings and the font the UI draws with.
set(WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
target_compile_definitions(slowstrike PRIVATE SLOWSTRIKE_CONTENT_DIR="/content"
                                              SLOWSTRIKE_GENERATED_CONTENT_DIR="/generated-content"
                                              SLOWSTRIKE_SETTINGS_DIR="/settings")
target_link_options(slowstrike PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString','addRunDependency','removeRunDependency']"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
  # SHELL: keeps CMake from folding the repeated flag into one.
  "SHELL:--preload-file ${SLOWSTRIKE_CONTENT_DIR}@/content"
  "SHELL:--preload-file ${SLOWSTRIKE_GENERATED_CONTENT_DIR}@/generated-content"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/settings@/settings"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
# The packed files change with the content: relink when any of them does.
file(GLOB_RECURSE WEB_PACKED CONFIGURE_DEPENDS ${SLOWSTRIKE_CONTENT_DIR}/* ${CMAKE_SOURCE_DIR}/settings/*)
set_property(TARGET slowstrike APPEND PROPERTY LINK_DEPENDS ${WEB_PACKED} ${CMAKE_SOURCE_DIR}/web/storage.js)
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/bin/index.html COPYONLY)
# What the page and its tests may ask the game (app/slowstrike/WebHooks.cpp).
target_sources(slowstrike PRIVATE ${CMAKE_SOURCE_DIR}/app/slowstrike/WebHooks.cpp)
target_link_options(slowstrike PRIVATE "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_slowstrike_posing_handle']")
