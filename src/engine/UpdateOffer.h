#pragma once
// A newer build of the game that the platform has fetched and holds ready (the browser's offline
// cache has a new version waiting). Nothing switches to it by itself: the title screen offers it,
// and only the player's tap restarts the game into it, so no running level has its files swapped.

#include <functional>

namespace Cordelo::Core {

class UpdateOffer {
public:
    /// True once the platform has said a new build is ready, until the run ends.
    static bool IsReady();
    /// Called by the platform when a new build is ready; `start` restarts the game into it.
    /// A second call replaces the first one's action.
    static void SetReady(std::function<void()> start);
    /// Restarts into the new build (the player took the offer); does nothing when none is ready.
    static void Take();
    /// Forgets the offer (tests).
    static void Clear();
};

} // namespace Cordelo::Core
