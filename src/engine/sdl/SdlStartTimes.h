#pragma once
// The desktop's start-up, timed: how long the process took from its start to each step on the way
// to the first frame on screen. The player's first wait is this one, so the game says in its log
// what it came to (docs/performance.md).

#include <string>
#include <string_view>

namespace Cordelo::Core::Sdl {

/// Milliseconds since the process started, its loading of the libraries included: the system's
/// start time of the process (Linux counts it in hundredths of a second, so this may read up to
/// 10 ms short); where the system does not tell, since the program's first static set-up.
double MillisecondsSinceProcessStart();

/// Notes that the start-up has reached `step` now.
void MarkStartStep(std::string_view step);

/// The steps noted so far, in order, each with its milliseconds since the process started:
/// "video 21, window 48, scene 97".
std::string DescribeStartSteps();

} // namespace Cordelo::Core::Sdl
