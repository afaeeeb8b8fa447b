#include "engine/NodeRecords.h"

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

#include <unordered_map>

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

// A manager's or scheduler's list for a node: the node's own record when it keeps it, else its
// own map's entry for nodes whose record another one keeps.
template <class Lists>
Lists* ListKeptBy(NodeRecord<Lists>& record, std::uint64_t keeper,
                  const std::unordered_map<const Node*, Lists>& others, const Node* node)
{
    if (record.keeper == keeper) {
        return &record.lists;
    }
    if (others.empty()) {
        return nullptr;
    }
    const auto found = others.find(node);
    return found == others.end() ? nullptr : const_cast<Lists*>(&found->second);
}

// The same list, made when there is none: in the node's own record when no other keeper has
// anything on it, else in the map.
template <class Lists>
Lists& ListToKeep(NodeRecord<Lists>& record, std::uint64_t keeper, std::unordered_map<const Node*, Lists>& others,
                  const Node* node)
{
    if (Lists* list = ListKeptBy(record, keeper, others, node)) {
        return *list;
    }
    if (!record.lists.first) {
        record.lists = {};
        record.keeper = keeper;
        return record.lists;
    }
    return others[node];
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

detail::NodeRoutines* RoutineScheduler::ListOf(const Node* owner) const
{
    return detail::ListKeptBy(owner->routineRecord, serial, otherOwners, owner);
}

detail::NodeRoutines& RoutineScheduler::ListFor(const Node* owner)
{
    return detail::ListToKeep(owner->routineRecord, serial, otherOwners, owner);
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
