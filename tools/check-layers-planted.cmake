# The layer check must fail on a planted fault: a copy of src/ under the build folder gets one line
# appended to one file, and the check is expected to name the file and the fault. By default the
# board reaches into level play. PLANT_TIMES appends the line that many times (a file grown too long).
#   cmake -DPYTHON=... -DSOURCE=<repo>/src -DSCRATCH=<build>/layers-planted
#         [-DPLANT_FILE=board/Tile.cpp -DPLANT_LINE=... -DPLANT_TIMES=1 -DEXPECT=regex]
#         -P tools/check-layers-planted.cmake
if(NOT PLANT_FILE)
  set(PLANT_FILE board/Tile.cpp)
  set(PLANT_LINE "#include \"level/GameScene.h\"")
  set(EXPECT "board may not include level/GameScene.h")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${SOURCE}/ DESTINATION ${SCRATCH}/src)
if(NOT PLANT_TIMES)
  set(PLANT_TIMES 1)
endif()
string(REPEAT "${PLANT_LINE}\n" ${PLANT_TIMES} planted)
file(APPEND ${SCRATCH}/src/${PLANT_FILE} "${planted}")
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check-layers.py --src ${SCRATCH}/src
  RESULT_VARIABLE result OUTPUT_VARIABLE output)
file(REMOVE_RECURSE ${SCRATCH})
if(result EQUAL 0)
  message(FATAL_ERROR "the layer check passed a planted fault in ${PLANT_FILE}:\n${output}")
endif()
string(FIND "${output}" "src/${PLANT_FILE}" found)
if(found EQUAL -1 OR NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "the layer check failed without naming the planted fault:\n${output}")
endif()
message(STATUS "the planted fault was refused: ${output}")
