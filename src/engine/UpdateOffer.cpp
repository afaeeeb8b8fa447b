#include "engine/UpdateOffer.h"

#include "engine/Log.h"

#include <utility>

namespace Cordelo::Core {

namespace {

std::function<void()>& StartNewBuild()
{
    static std::function<void()> start;
    return start;
}

} // namespace

bool UpdateOffer::IsReady()
{
    return static_cast<bool>(StartNewBuild());
}

void UpdateOffer::SetReady(std::function<void()> start)
{
    if (!start) {
        return;
    }
    if (!StartNewBuild()) {
        Log::Info("Update: a new version of the game is ready");
    }
    StartNewBuild() = std::move(start);
}

void UpdateOffer::Take()
{
    // A copy: the action may end the run (a page reload) or clear the offer while it runs.
    const std::function<void()> start = StartNewBuild();
    if (start) {
        Log::Info("Update: starting the new version");
        start();
    }
}

void UpdateOffer::Clear()
{
    StartNewBuild() = nullptr;
}

} // namespace Cordelo::Core
