# The browser's CJK font keeps only the glyphs of what the game writes (tools/web/split-resources.py):
# every scene and popup in LANGUAGE must look the same drawn with it as with the whole font.
#   cmake -DPYTHON=... -DGALLERY=... -DSOURCE_DIR=... -DLANGUAGE=jaJP -DSCRATCH=... -P check-cjk-subset.cmake
set(whole_font /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)
if(NOT EXISTS ${whole_font})
  message("no ${whole_font} on this machine (fonts-droid-fallback): nothing to compare")
  return()
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/fonts ${SCRATCH}/resources/fonts)
file(COPY ${whole_font} DESTINATION ${SCRATCH}/fonts)
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/tools/web/split-resources.py ${SOURCE_DIR}/resources ${SCRATCH}/fonts
                        ${SCRATCH}/packs ${SOURCE_DIR}/src
                RESULT_VARIABLE split OUTPUT_QUIET)
if(NOT split EQUAL 0)
  message(FATAL_ERROR "split-resources.py failed (${split})")
endif()
# The game's resources with the subset font in their fonts folder, which is looked in first.
file(GLOB entries RELATIVE ${SOURCE_DIR}/resources ${SOURCE_DIR}/resources/*)
foreach(entry ${entries})
  if(NOT entry STREQUAL "fonts")
    file(CREATE_LINK ${SOURCE_DIR}/resources/${entry} ${SCRATCH}/resources/${entry} SYMBOLIC)
  endif()
endforeach()
file(COPY ${SCRATCH}/packs/cjk/fonts/DroidSansFallbackFull.ttf DESTINATION ${SCRATCH}/resources/fonts)
foreach(kind whole subset)
  if(kind STREQUAL "whole")
    set(root ${SOURCE_DIR}/resources)
  else()
    set(root ${SCRATCH}/resources)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env JELLOMIX_RESOURCES=${root}
                          ${GALLERY} --language ${LANGUAGE} --size 720x1280 --out ${SCRATCH}/${kind}.png
                  RESULT_VARIABLE drawn OUTPUT_QUIET ERROR_QUIET)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "gallery with the ${kind} font failed (${drawn})")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/whole.png ${SCRATCH}/subset.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${LANGUAGE} is drawn differently with the browser's subset of the CJK font: "
                      "see ${SCRATCH}/whole.png and ${SCRATCH}/subset.png")
endif()
