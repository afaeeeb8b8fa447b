// Forced into every file of the game (CMakeLists.txt: -include), so hidden nondeterminism does
// not compile: the game draws random numbers only from the engine's seeded generator
// (engine/Random.h) and reads time only from the engine's clocks (the loop's virtual time,
// engine/WallClock.h). The C library's rand, srand and time, std::random_device and the
// standard clocks that read the machine's time are refused with a name that says why.
//
// Allowed only where the game meets the machine: engine/WallClock.cpp (the one reader of the
// date and time), engine/sdl and engine/web (the devices' frame pacing), which are built without
// this header or with JELLOMIX_SYSTEM_TIME_ALLOWED.
#pragma once

#if defined(__cplusplus) && !defined(JELLOMIX_SYSTEM_TIME_ALLOWED)

// The standard headers that declare or use the refused names are read first, untouched, so a
// later include of them (guarded) leaves their code as it is.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#define rand(...) rand_is_not_for_game_code__draw_from_Core_Random()
#define srand(...) srand_is_not_for_game_code__seed_through_Core_Random()
#define time(...) time_is_not_for_game_code__read_Core_WallClock()
#define random_device random_device_is_not_for_game_code__use_Core_Random
#define system_clock system_clock_is_not_for_game_code__use_Core_WallClock
#define steady_clock steady_clock_is_not_for_game_code__use_the_loops_virtual_time
#define high_resolution_clock high_resolution_clock_is_not_for_game_code__use_the_loops_virtual_time

#endif
