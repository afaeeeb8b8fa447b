#pragma once
// Asynchronous loading without threads: a routine that reads one resource per frame, so a
// loading screen keeps animating while a scene's data arrives.

#include "engine/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Core {

/// Progress of an asynchronous load; read it from the loading screen.
struct LoadProgress {
    std::size_t loaded = 0;
    std::size_t total = 0;
    bool done = false;
    float Fraction() const { return total == 0 ? 1.0f : float(loaded) / float(total); }
};

/// Reads each text resource in turn, yielding a frame after each, and hands every result
/// (nothing for a missing one) to `onLoaded` in order. Await it, or start it on a node.
Routine LoadTextsAsync(std::vector<std::string> paths,
                       std::function<void(const std::string& path, std::optional<std::string> text)> onLoaded,
                       LoadProgress* progress = nullptr);

} // namespace Cordelo::Core
