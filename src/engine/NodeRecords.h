#pragma once
// What the tween manager and the routine scheduler keep with each node: the lists of its live
// tweens and routines. A node holds them itself, so returning a pooled piece or disabling a node
// finds what it plays without a look-up.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Cordelo::Core {

class Node;
struct RoutineEntry;
class RoutineScheduler;
class TweenManager;

namespace detail {

struct TweenState;

/// The live tweens of one node (as target or owner), linked through the tweens themselves, and
/// how many of them play (started, unfinished, as target).
struct NodeTweens {
    TweenState* first = nullptr;
    TweenState* last = nullptr;
    std::uint32_t playing = 0;
};

/// The routines a node owns that are neither ended nor asked to stop, in the order they started.
struct NodeRoutines {
    RoutineEntry* first = nullptr;
    RoutineEntry* last = nullptr;
};

/// One of those lists as a node holds it, with the serial number of the manager or scheduler
/// it belongs to (0: none). Serial numbers are never reused, so a list left behind by one that
/// is gone is never taken for the list of a later one at the same address.
template <class Lists>
struct NodeRecord {
    Lists lists;
    std::uint64_t keeper = 0;
};

/// A new serial number for a tween manager or a routine scheduler; never the same twice, never 0.
std::uint64_t NextKeeperSerial();
/// Every tween manager and every routine scheduler alive, current or not: a node destroyed
/// while another loop is current finds the one that keeps its list here.
std::vector<TweenManager*>& LiveTweenManagers();
std::vector<RoutineScheduler*>& LiveRoutineSchedulers();

// The look-ups below are here rather than in NodeRecords.cpp so the scheduler inlines them: a
// node that owns no routine is asked about at every disable, and the look-up costs less than a
// call.

/// A manager's or scheduler's list for a node: the node's own record when it keeps it, else its
/// own map's entry for nodes whose record another one keeps.
template <class Lists>
Lists* ListKeptBy(NodeRecord<Lists>& record, std::uint64_t keeper, const std::unordered_map<const Node*, Lists>& others,
                  const Node* node)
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

/// The same list, made when there is none: in the node's own record when no other keeper has
/// anything on it, else in the map.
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
} // namespace Cordelo::Core
