# The browser build's check must fail on planted scenario code: a copy of what configures the
# browser build (the top CMakeLists.txt, src/, tools/web/*.cmake and tools/jellomix-sim/) goes under
# the build folder, one line is appended to one of its files, and the check is expected to refuse
# it with a line matching EXPECT.
#   cmake -DPYTHON=... -DSOURCE=<repo> -DSCRATCH=<build>/browser-planted -DPLANT_FILE=src/app/WebMain.cpp
#         -DPLANT_LINE=... -DEXPECT=regex [-DGENERATOR=Ninja -DCXX=g++] -P tools/check-browser-sources-planted.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(tree ${SCRATCH}/tree)
file(COPY ${SOURCE}/CMakeLists.txt DESTINATION ${tree})
file(COPY ${SOURCE}/src DESTINATION ${tree})
file(GLOB web_cmake ${SOURCE}/tools/web/*.cmake)
file(COPY ${web_cmake} DESTINATION ${tree}/tools/web)
file(GLOB tool_sources ${SOURCE}/tools/jellomix-sim/*.h ${SOURCE}/tools/jellomix-sim/*.cpp)
file(COPY ${tool_sources} DESTINATION ${tree}/tools/jellomix-sim)
file(APPEND ${tree}/${PLANT_FILE} "${PLANT_LINE}\n")
set(options)
if(GENERATOR)
  list(APPEND options --generator ${GENERATOR})
endif()
if(CXX)
  list(APPEND options --cxx ${CXX})
endif()
execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/check-browser-sources.py --source ${tree}
  --scratch ${SCRATCH}/work --cmake ${CMAKE_COMMAND} ${options}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${SCRATCH})
if(result EQUAL 0)
  message(FATAL_ERROR "the browser build's check passed scenario code planted in ${PLANT_FILE}:\n${output}")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "the browser build's check failed without naming the planted code:\n${output}${errors}")
endif()
message(STATUS "the planted scenario code was refused: ${output}")
