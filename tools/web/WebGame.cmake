# Browser build, part 2 (included by the top CMakeLists.txt when EMSCRIPTEN): the SDL2 devices, the
# browser glue of src/engine/web/ and the page made of src/app/WebMain.cpp and WebStatus.cpp (the
# desktop entry point, src/app/Main.cpp, is not part of this build).
set(JELLOMIX_WEB_FONTS "" CACHE PATH "Folder with the bundled fonts, packed as resources/fonts")
set(JELLOMIX_WEB_ICONS "" CACHE PATH "Folder with the home-screen icons (PNG) the build renders")
set(JELLOMIX_WEB_SHELL ${CMAKE_SOURCE_DIR}/web/index.html)
set(JELLOMIX_WEB_SITE ${CMAKE_BINARY_DIR}/site)

file(GLOB_RECURSE JELLOMIX_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/sdl/*.cpp)
add_library(jellomix_sdl STATIC ${JELLOMIX_SDL_SOURCES})
target_link_libraries(jellomix_sdl PUBLIC jellomix_game jellomix_web_sdl PRIVATE jellomix_warnings)

file(GLOB_RECURSE JELLOMIX_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/web/*.cpp)
add_library(jellomix_web STATIC ${JELLOMIX_WEB_SOURCES})
target_link_libraries(jellomix_web PUBLIC jellomix_game PRIVATE jellomix_warnings)

add_executable(jellomix ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp ${CMAKE_SOURCE_DIR}/src/app/WebStatus.cpp)
target_link_libraries(jellomix PRIVATE jellomix_app jellomix_sdl jellomix_web jellomix_warnings)
set_target_properties(jellomix PROPERTIES OUTPUT_NAME index SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${JELLOMIX_WEB_SITE})

# The packed resources are made at link time, so any change to them (or to the page) relinks.
file(GLOB_RECURSE JELLOMIX_WEB_PACKED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
# SHELL: keeps each "--preload-file X" pair whole (CMake drops repeated link options otherwise).
set(JELLOMIX_WEB_PACK "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources")
if(JELLOMIX_WEB_FONTS)
  # The fonts with their licence texts, as tools/copy-fonts.sh lays them out.
  file(GLOB_RECURSE JELLOMIX_WEB_FONT_FILES CONFIGURE_DEPENDS ${JELLOMIX_WEB_FONTS}/*)
  list(APPEND JELLOMIX_WEB_PACKED ${JELLOMIX_WEB_FONT_FILES})
  list(APPEND JELLOMIX_WEB_PACK "SHELL:--preload-file ${JELLOMIX_WEB_FONTS}@/resources/fonts")
endif()
set_property(TARGET jellomix APPEND PROPERTY LINK_DEPENDS ${JELLOMIX_WEB_PACKED} ${JELLOMIX_WEB_SHELL}
  ${CMAKE_SOURCE_DIR}/src/engine/web/WebPlatform.js)

target_link_options(jellomix PRIVATE
  "SHELL:--shell-file ${JELLOMIX_WEB_SHELL}"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/WebPlatform.js"
  ${JELLOMIX_WEB_PACK}
  "SHELL:--exclude-file *.md"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sMINIFY_HTML=0)
# (SDL's audio start-up also needs two runtime functions; WebPlatform.js pulls them in.)

# Beside the page: its style sheet, the web-app manifest with the icons and the page side of the
# offline cache; then the worker that caches them all, listing every file of the site by its hash,
# so a new build is a new version as a whole.
set(JELLOMIX_WEB_BESIDE ${CMAKE_SOURCE_DIR}/web/style.css ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
  ${CMAKE_SOURCE_DIR}/web/offline.js)
set(JELLOMIX_WEB_ICON_FILES jellomix-192.png jellomix-512.png jellomix-maskable-512.png)
set(JELLOMIX_WEB_ICON_PATHS)
foreach(icon ${JELLOMIX_WEB_ICON_FILES})
  list(APPEND JELLOMIX_WEB_ICON_PATHS ${JELLOMIX_WEB_ICONS}/${icon})
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${JELLOMIX_WEB_SITE}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JELLOMIX_WEB_BESIDE} ${JELLOMIX_WEB_SITE}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JELLOMIX_WEB_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JELLOMIX_WEB_ICON_PATHS} ${JELLOMIX_WEB_SITE}/icons/
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/make-service-worker.py ${JELLOMIX_WEB_SITE}
          ${CMAKE_SOURCE_DIR}/web/service-worker.js
  DEPENDS jellomix $<TARGET_FILE:jellomix> ${JELLOMIX_WEB_BESIDE} ${JELLOMIX_WEB_ICON_PATHS}
          ${CMAKE_SOURCE_DIR}/web/service-worker.js ${CMAKE_SOURCE_DIR}/tools/web/make-service-worker.py
  COMMENT "Writing the offline cache's worker"
  VERBATIM)
add_custom_target(jellomix_site ALL DEPENDS ${JELLOMIX_WEB_SITE}/service-worker.js)
