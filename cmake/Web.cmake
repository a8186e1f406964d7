# The browser build's libraries (the `web` preset, under emscripten). tools/web/build makes SDL2,
# Bullet and SQLite's single-file source in the cache named by SLOWSTRIKE_WEB_CACHE; the
# header-only libraries come from the same Debian packages as the desktop's.
set(SLOWSTRIKE_WEB_CACHE "$ENV{HOME}/.cache/slowstrike-web" CACHE PATH "Where tools/web/deps.sh put the libraries")
set(SLOWSTRIKE_WEB_EMSCRIPTEN_VERSION "${EMSCRIPTEN_VERSION}")

function(slowstrike_web_dependency variable name)
  file(GLOB found LIST_DIRECTORIES true "${SLOWSTRIKE_WEB_CACHE}/${name}-*-emscripten-${EMSCRIPTEN_VERSION}")
  list(LENGTH found count)
  if(NOT count EQUAL 1 OR NOT EXISTS "${found}/done")
    message(FATAL_ERROR "${name} for WebAssembly is not in ${SLOWSTRIKE_WEB_CACHE} (run tools/web/build)")
  endif()
  set(${variable} "${found}/install" PARENT_SCOPE)
endfunction()

slowstrike_web_dependency(WEB_SDL2 sdl2)
slowstrike_web_dependency(WEB_BULLET bullet)
slowstrike_web_dependency(WEB_SQLITE sqlite)

# Only the header-only libraries' own folders, never the desktop's /usr/include as a whole.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(folder fmt nlohmann stb)
  if(NOT EXISTS ${WEB_HEADERS}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${WEB_HEADERS}/${folder} SYMBOLIC)
  endif()
endforeach()

# The browser build has no threads (see README, "In a browser") and no C++ exceptions unless
# asked for: the game relies on them for its error reports.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
# clang 14 warns that it will look up the standard coroutine names in LLVM 15; web/include/coroutine
# is there for as long as this clang is.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(Threads::Threads INTERFACE IMPORTED)

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${WEB_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${WEB_HEADERS})

add_library(web_stb STATIC ${CMAKE_SOURCE_DIR}/web/src/StbImplementations.c)
target_include_directories(web_stb PUBLIC ${WEB_HEADERS}/stb)
target_compile_options(web_stb PRIVATE -w)  # third-party code, as it is
add_library(PkgConfig::STB ALIAS web_stb)

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${WEB_SDL2}/lib/libSDL2.a
                                            INTERFACE_INCLUDE_DIRECTORIES ${WEB_SDL2}/include/SDL2)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${WEB_BULLET}/include)
target_link_libraries(PkgConfig::BULLET INTERFACE ${WEB_BULLET}/lib/libBulletDynamics.a
                      ${WEB_BULLET}/lib/libBulletCollision.a ${WEB_BULLET}/lib/libLinearMath.a)

# Built thread-safe as on the desktop (the analytics check asks; the locks cost nothing without
# threads); no extensions to load in a page.
add_library(web_sqlite STATIC ${WEB_SQLITE}/sqlite3.c)
target_include_directories(web_sqlite PUBLIC ${WEB_SQLITE})
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

# Emscripten's OpenAL plays through WebAudio; its GL is WebGL 2.
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
