#include "engine/NodeRecords.h"

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

// Sections: the keepers' registry; the tween manager's lists; the routine scheduler's lists.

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
    if (node->tweenRecord.keeper == serial) {
        return &node->tweenRecord.lists;
    }
    if (otherNodeTweens.empty()) {
        return nullptr;
    }
    const auto found = otherNodeTweens.find(node);
    return found == otherNodeTweens.end() ? nullptr : const_cast<detail::NodeTweens*>(&found->second);
}

detail::NodeTweens& TweenManager::ListFor(const Node* node)
{
    if (detail::NodeTweens* list = ListOf(node)) {
        return *list;
    }
    // The node's own list is free when no other manager has a tween on it.
    detail::NodeRecord<detail::NodeTweens>& record = node->tweenRecord;
    if (!record.lists.first) {
        record.lists = {};
        record.keeper = serial;
        return record.lists;
    }
    return otherNodeTweens[node];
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

detail::NodeRoutines* RoutineScheduler::ListOf(const Node* owner) const
{
    if (owner->routineRecord.keeper == serial) {
        return &owner->routineRecord.lists;
    }
    if (otherOwners.empty()) {
        return nullptr;
    }
    const auto found = otherOwners.find(owner);
    return found == otherOwners.end() ? nullptr : const_cast<detail::NodeRoutines*>(&found->second);
}

detail::NodeRoutines& RoutineScheduler::ListFor(const Node* owner)
{
    if (detail::NodeRoutines* list = ListOf(owner)) {
        return *list;
    }
    // The node's own list is free when no other scheduler has a routine on it.
    detail::NodeRecord<detail::NodeRoutines>& record = owner->routineRecord;
    if (!record.lists.first) {
        record.lists = {};
        record.keeper = serial;
        return record.lists;
    }
    return otherOwners[owner];
}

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
