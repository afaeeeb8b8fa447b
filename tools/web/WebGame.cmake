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

# The resources and fonts go into three packages (tools/web/split-resources.py says what goes
# where): index.data, packed at link time, holds what the first frame of the home scene needs and
# the page waits for it; later.data follows once the game has started; cjk.data only when Japanese
# or Chinese is chosen. Any change to a resource splits them again and relinks.
file(GLOB_RECURSE JELLOMIX_WEB_PACKED CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
if(JELLOMIX_WEB_FONTS)
  # The fonts with their licence texts, as tools/copy-fonts.sh lays them out.
  file(GLOB_RECURSE JELLOMIX_WEB_FONT_FILES CONFIGURE_DEPENDS ${JELLOMIX_WEB_FONTS}/*)
  list(APPEND JELLOMIX_WEB_PACKED ${JELLOMIX_WEB_FONT_FILES})
endif()
# The CJK font keeps the glyphs of the texts written in the code too (the languages' own names).
file(GLOB_RECURSE JELLOMIX_WEB_CODE_TEXTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(JELLOMIX_WEB_PACKS ${CMAKE_BINARY_DIR}/packs)
set(JELLOMIX_FILE_PACKAGER ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py)
add_custom_command(OUTPUT ${JELLOMIX_WEB_PACKS}/split.stamp
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/split-resources.py ${CMAKE_SOURCE_DIR}/resources
          "${JELLOMIX_WEB_FONTS}" ${JELLOMIX_WEB_PACKS} ${CMAKE_SOURCE_DIR}/src
  COMMAND ${CMAKE_COMMAND} -E touch ${JELLOMIX_WEB_PACKS}/split.stamp
  DEPENDS ${JELLOMIX_WEB_PACKED} ${JELLOMIX_WEB_CODE_TEXTS} ${CMAKE_SOURCE_DIR}/tools/web/split-resources.py
          ${CMAKE_SOURCE_DIR}/tools/web/subset-font.py
  COMMENT "Splitting the resources into the page's packages"
  VERBATIM)
# The packages fetched after the start: their data and the script that unpacks it into the page's
# files (loaded by src/engine/web/WebPlatform.js).
set(JELLOMIX_WEB_LATE_PACKAGES)
foreach(package later cjk)
  add_custom_command(OUTPUT ${JELLOMIX_WEB_SITE}/${package}.data ${JELLOMIX_WEB_SITE}/${package}.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${JELLOMIX_WEB_SITE}
    # From the site's folder, so the script names its data by the bare file name.
    COMMAND ${CMAKE_COMMAND} -E chdir ${JELLOMIX_WEB_SITE} ${Python3_EXECUTABLE} ${JELLOMIX_FILE_PACKAGER} ${package}.data
            --preload ${JELLOMIX_WEB_PACKS}/${package}@/resources --js-output=${package}.js
    DEPENDS ${JELLOMIX_WEB_PACKS}/split.stamp
    COMMENT "Packing ${package}.data"
    VERBATIM)
  list(APPEND JELLOMIX_WEB_LATE_PACKAGES ${JELLOMIX_WEB_SITE}/${package}.data ${JELLOMIX_WEB_SITE}/${package}.js)
endforeach()
add_custom_target(jellomix_web_packages DEPENDS ${JELLOMIX_WEB_PACKS}/split.stamp ${JELLOMIX_WEB_LATE_PACKAGES})
add_dependencies(jellomix jellomix_web_packages)
# SHELL: keeps the "--preload-file X" pair whole (CMake drops repeated link options otherwise).
set(JELLOMIX_WEB_PACK "SHELL:--preload-file ${JELLOMIX_WEB_PACKS}/first@/resources")
set_property(TARGET jellomix APPEND PROPERTY LINK_DEPENDS ${JELLOMIX_WEB_PACKS}/split.stamp ${JELLOMIX_WEB_SHELL}
  ${CMAKE_SOURCE_DIR}/src/engine/web/WebPlatform.js)

# The code is compiled for speed (-O3); the link's optimiser works for size (-Oz, the last -O of
# the link line wins): 0.15 MB less to download, the same frame times in the smoke test.
target_link_options(jellomix PRIVATE
  -Oz
  "SHELL:--shell-file ${JELLOMIX_WEB_SHELL}"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/WebPlatform.js"
  ${JELLOMIX_WEB_PACK}
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The WebGL layer turns on only the few extensions it uses itself, not every one the browser
  # has (SDL's renderer uses none): each one turned on waits on the GPU process, 40 calls and 25
  # to 100 ms of the start on a software GPU.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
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
add_custom_command(OUTPUT ${JELLOMIX_WEB_SITE}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JELLOMIX_WEB_BESIDE} ${JELLOMIX_WEB_SITE}/
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JELLOMIX_WEB_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${JELLOMIX_WEB_ICON_PATHS} ${JELLOMIX_WEB_SITE}/icons/
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/web/make-service-worker.py ${JELLOMIX_WEB_SITE}
          ${CMAKE_SOURCE_DIR}/web/service-worker.js
  DEPENDS jellomix $<TARGET_FILE:jellomix> ${JELLOMIX_WEB_LATE_PACKAGES} ${JELLOMIX_WEB_BESIDE} ${JELLOMIX_WEB_ICON_PATHS}
          ${CMAKE_SOURCE_DIR}/web/service-worker.js ${CMAKE_SOURCE_DIR}/tools/web/make-service-worker.py
  COMMENT "Writing the offline cache's worker"
  VERBATIM)
add_custom_target(jellomix_site ALL DEPENDS ${JELLOMIX_WEB_SITE}/service-worker.js)
