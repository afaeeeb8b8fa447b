# A planted std::rand() in board code must not compile under the house rules, and the same file
# without it must: the second run shows the refusal comes from the rule, not from the file.
#   cmake -DCOMPILER=... -DSOURCE=<repo> -DINCLUDES="dir;dir" -P tools/check-house-rules.cmake
set(file ${SOURCE}/tests/fixtures/house-rules/PlantedRand.cpp)
set(flags -std=c++20 -fsyntax-only -include ${SOURCE}/src/engine/HouseRules.h -I${SOURCE}/src)
foreach(dir ${INCLUDES})
  # The system folder is searched anyway; naming it again breaks the C++ headers' include_next.
  if(NOT dir STREQUAL "/usr/include")
    list(APPEND flags -isystem ${dir})
  endif()
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${file} RESULT_VARIABLE clean ERROR_VARIABLE cleanOutput)
if(NOT clean EQUAL 0)
  message(FATAL_ERROR "the fixture does not compile even without the planted call:\n${cleanOutput}")
endif()
execute_process(COMMAND ${COMPILER} ${flags} -DPLANT ${file} RESULT_VARIABLE planted ERROR_VARIABLE plantedOutput)
if(planted EQUAL 0)
  message(FATAL_ERROR "a planted std::rand() in board code compiled")
endif()
if(NOT plantedOutput MATCHES "rand_is_not_for_game_code")
  message(FATAL_ERROR "the planted call failed for another reason:\n${plantedOutput}")
endif()
message(STATUS "the planted std::rand() was refused")
