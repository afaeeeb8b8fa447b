# The layer check must fail on an upward include: a copy of src/ under the build folder gets one
# planted (the board reaching into level play) and the check is expected to name it.
#   cmake -DPYTHON=... -DSOURCE=<repo>/src -DSCRATCH=<build>/layers-planted -P tools/check-layers-planted.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${SOURCE}/ DESTINATION ${SCRATCH}/src)
file(APPEND ${SCRATCH}/src/board/Tile.cpp "#include \"level/GameScene.h\"\n")
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check-layers.py --src ${SCRATCH}/src
  RESULT_VARIABLE result OUTPUT_VARIABLE output)
file(REMOVE_RECURSE ${SCRATCH})
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a planted upward include:\n${output}")
endif()
string(FIND "${output}" "src/board/Tile.cpp" found)
if(found EQUAL -1 OR NOT output MATCHES "board may not include level/GameScene.h")
  message(FATAL_ERROR "the layer check failed without naming the planted include:\n${output}")
endif()
message(STATUS "the planted include was refused: ${output}")
