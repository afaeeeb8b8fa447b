# Browser build, part 1 (included by the top CMakeLists.txt when EMSCRIPTEN): the libraries from the
# WebAssembly cache that tools/web/build-deps.sh fills, as the same targets the native build finds.
set(JELLOMIX_WEB_DEPS "" CACHE PATH "Folder with include/ and lib/ from tools/web/build-deps.sh")
if(NOT JELLOMIX_WEB_DEPS OR NOT EXISTS ${JELLOMIX_WEB_DEPS}/.complete)
  message(FATAL_ERROR "JELLOMIX_WEB_DEPS must name a finished tools/web/build-deps.sh folder; use make web")
endif()

# The game's error paths throw (the JSON reader, for one), and emcc leaves exceptions off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${JELLOMIX_WEB_DEPS}/include)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
  IMPORTED_LOCATION ${JELLOMIX_WEB_DEPS}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${JELLOMIX_WEB_DEPS}/include)

# SDL2 and its libraries. The SDL2 folder comes first so emcc's own SDL 1.2 headers are not used.
add_library(jellomix_web_sdl INTERFACE)
target_include_directories(jellomix_web_sdl BEFORE INTERFACE ${JELLOMIX_WEB_DEPS}/include/SDL2)
target_link_libraries(jellomix_web_sdl INTERFACE
  ${JELLOMIX_WEB_DEPS}/lib/libSDL2_image.a
  ${JELLOMIX_WEB_DEPS}/lib/libSDL2_mixer.a
  ${JELLOMIX_WEB_DEPS}/lib/libSDL2_ttf.a
  ${JELLOMIX_WEB_DEPS}/lib/libfreetype.a
  ${JELLOMIX_WEB_DEPS}/lib/libSDL2.a)
