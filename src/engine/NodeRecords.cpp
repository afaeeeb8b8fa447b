#include "engine/NodeRecords.h"

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

// Sections: the keepers' registry; the tween manager's lists; the routine scheduler's lists. The
// look-ups of a list are in NodeRecords.h, so the scheduler inlines them (Routine.cpp).

namespace Cordelo::Core {

// ============================================================================================
// The keepers' registry
// ============================================================================================

namespace detail {

std::uint64_t NextKeeperSerial()
{
    static std::uint64_t next = 1;
    return next++;
}

// Never freed, so a manager or scheduler that outlives the program's statics can still take
// itself off.
std::vector<TweenManager*>& LiveTweenManagers()
{
    static auto* live = new std::vector<TweenManager*>();
    return *live;
}

std::vector<RoutineScheduler*>& LiveRoutineSchedulers()
{
    static auto* live = new std::vector<RoutineScheduler*>();
    return *live;
}

} // namespace detail

// ============================================================================================
// The tween manager's lists
// ============================================================================================

detail::NodeTweens* TweenManager::ListOf(const Node* node) const
{
    return detail::ListKeptBy(node->tweenRecord, serial, otherNodeTweens, node);
}

detail::NodeTweens& TweenManager::ListFor(const Node* node)
{
    return detail::ListToKeep(node->tweenRecord, serial, otherNodeTweens, node);
}

void TweenManager::ReleaseNode(const Node* node)
{
    detail::NodeRecord<detail::NodeTweens>& record = node->tweenRecord;
    if (record.keeper == 0) {
        return;
    }
    for (TweenManager* manager : detail::LiveTweenManagers()) {
        if (manager->serial == record.keeper) {
            manager->ForgetNode(node);
            break;
        }
    }
    record = {};
}

// ============================================================================================
// The routine scheduler's lists
// ============================================================================================

void RoutineScheduler::ReleaseNode(const Node* node)
{
    detail::NodeRecord<detail::NodeRoutines>& record = node->routineRecord;
    if (record.keeper == 0) {
        return;
    }
    for (RoutineScheduler* scheduler : detail::LiveRoutineSchedulers()) {
        if (scheduler->serial == record.keeper) {
            scheduler->StopAllOwnedBy(node);
            break;
        }
    }
    record = {};
}

} // namespace Cordelo::Core
