#include "engine/Node.h"

#include "engine/GameLoop.h"
#include "engine/Tween.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace Cordelo::Core {

namespace {
/// Counts every change of a node's transform inputs seen, in any node; never goes back.
std::uint64_t transformClock = 0;

template <class Value>
auto BitsOf(const Value& value)
{
    using Bits = std::conditional_t<sizeof(Value) == 8, std::uint64_t, std::uint32_t>;
    static_assert(sizeof(Value) == sizeof(Bits));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

Node::Node(std::string nodeName) : name(std::move(nodeName))
{
    NoteTransformInputs();
    inputsChangedAt = ++transformClock;
}

Node::~Node()
{
    DetachFromLoop();
    // Children go first so that their hooks still see a whole parent.
    while (!children.empty()) {
        children.pop_back();
    }
}

void Node::DetachFromLoop()
{
    if (GameLoop* loop = GameLoop::Current()) {
        loop->Routines().StopAllOwnedBy(this);
        loop->Routines().ForgetOwner(this);
        loop->ForgetNode(*this);
    }
    if (TweenManager* tweens = TweenManager::Current()) {
        tweens->ForgetNode(this);
    }
    // What the node plays in a loop that is no longer current.
    RoutineScheduler::ReleaseNode(this);
    TweenManager::ReleaseNode(this);
}

// ---- Hierarchy ----------------------------------------------------------------------------

Node& Node::AddChild(std::unique_ptr<Node> child)
{
    assert(child && child.get() != this && !child->parent && "a node has one owner: use SetParent to move it");
    Node& added = *child;
    const bool wasActive = added.IsActiveInHierarchy();
    added.parent = this;
    children.push_back(std::move(child));
    added.RefreshActiveInHierarchy();
    const bool isActive = added.IsActiveInHierarchy();
    if (wasActive != isActive) {
        added.PropagateActivation(isActive);
    }
    return added;
}

void Node::SetParent(Node& newParent)
{
    if (parent == &newParent) {
        return;
    }
    assert(parent && "a root node is owned by its holder and cannot move");
    const bool wasActive = IsActiveInHierarchy();
    std::unique_ptr<Node> owned = parent->DetachChild(*this);
    parent = &newParent;
    newParent.children.push_back(std::move(owned));
    RefreshActiveInHierarchy();
    const bool isActive = IsActiveInHierarchy();
    if (wasActive != isActive) {
        PropagateActivation(isActive);
    }
}

std::unique_ptr<Node> Node::DetachChild(Node& child)
{
    auto found = std::find_if(children.begin(), children.end(), [&](const auto& owned) { return owned.get() == &child; });
    if (found == children.end()) {
        return nullptr;
    }
    std::unique_ptr<Node> detached = std::move(*found);
    children.erase(found);
    detached->parent = nullptr;
    detached->RefreshActiveInHierarchy();
    return detached;
}

Node* Node::Find(std::string_view path) const
{
    const auto slash = path.find('/');
    if (slash != std::string_view::npos) {
        Node* first = Find(path.substr(0, slash));
        return first ? first->Find(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& child : children) {
        if (child->name == path) {
            return child.get();
        }
    }
    for (const auto& child : children) {
        if (Node* found = child->Find(path)) {
            return found;
        }
    }
    return nullptr;
}

void Node::Destroy()
{
    if (destroyPending) {
        return;
    }
    destroyPending = true;
    SetActive(false);
    if (GameLoop* loop = GameLoop::Current()) {
        loop->QueueDestroy(*this);
    }
}

// ---- Activity -----------------------------------------------------------------------------

void Node::RefreshActiveInHierarchy()
{
    const bool active = activeSelf && (!parent || parent->activeInHierarchy);
    if (active == activeInHierarchy) {
        return; // so is every descendant's, which was in line with this node's
    }
    activeInHierarchy = active;
    for (const auto& child : children) {
        child->RefreshActiveInHierarchy();
    }
}

void Node::SetActive(bool active)
{
    if (activeSelf == active) {
        return;
    }
    const bool parentActive = !parent || parent->IsActiveInHierarchy();
    // The hooks see the node active: set the flag before enabling, clear it after disabling.
    if (active) {
        activeSelf = true;
        RefreshActiveInHierarchy();
        if (parentActive) {
            PropagateActivation(true);
        }
    } else {
        if (parentActive) {
            PropagateActivation(false);
        }
        activeSelf = false;
        RefreshActiveInHierarchy();
    }
}

void Node::PropagateActivation(bool becomingActive)
{
    if (!activeSelf) {
        return; // this subtree was already inactive and stays so
    }
    if (becomingActive) {
        OnEnable();
    } else {
        if (GameLoop* loop = GameLoop::Current()) {
            loop->Routines().StopAllOwnedBy(this);
        }
        OnDisable();
    }
    // A hook may add or remove children: walk by index over what is there now.
    for (std::size_t index = 0; index < children.size(); ++index) {
        children[index]->PropagateActivation(becomingActive);
    }
}

// ---- Transform ----------------------------------------------------------------------------

std::uint64_t Node::NoteTransformInputs() const
{
    const TransformInputs inputs{BitsOf(localPosition), BitsOf(localScale), BitsOf(localRotation), parent};
    if (inputs.position != seenInputs.position || inputs.scale != seenInputs.scale ||
        inputs.rotation != seenInputs.rotation || inputs.parent != seenInputs.parent) {
        seenInputs = inputs;
        inputsChangedAt = ++transformClock;
    }
    return inputsChangedAt;
}

Affine Node::WorldTransform() const
{
    std::uint64_t lastChange = 0;
    for (const Node* node = this; node; node = node->parent) {
        lastChange = std::max(lastChange, node->NoteTransformInputs());
    }
    if (keptWorldAt == 0 || lastChange > keptWorldAt) {
        keptWorld = PlainWorldTransform();
        keptWorldAt = transformClock;
    }
    return keptWorld;
}

Affine Node::PlainWorldTransform() const
{
    Affine transform = LocalTransform();
    for (const Node* node = parent; node; node = node->parent) {
        transform = node->LocalTransform() * transform;
    }
    return transform;
}

Vec2 Node::WorldPosition() const
{
    return parent ? parent->WorldTransform().Apply(localPosition) : localPosition;
}

void Node::SetWorldPosition(Vec2 position)
{
    localPosition = parent ? parent->WorldTransform().Inverse().Apply(position) : position;
}

Vec2 Node::WorldScale() const
{
    Vec2 scale = localScale;
    for (const Node* node = parent; node; node = node->parent) {
        scale.x *= node->localScale.x;
        scale.y *= node->localScale.y;
    }
    return scale;
}

float Node::WorldOpacity() const
{
    float result = opacity;
    for (const Node* node = parent; node; node = node->parent) {
        result *= node->opacity;
    }
    return result;
}

// ---- Update, routines, triggers -----------------------------------------------------------

void Node::SetUpdateEnabled(bool enabled)
{
    if (updateEnabled == enabled) {
        return;
    }
    updateEnabled = enabled;
    if (GameLoop* loop = GameLoop::Current()) {
        if (enabled) {
            loop->RegisterUpdate(*this);
        } else {
            loop->UnregisterUpdate(*this);
        }
    }
}

RoutineHandle Node::StartRoutine(Routine routine)
{
    // Like an inactive object, a disabled node runs no routines.
    if (!IsActiveInHierarchy()) {
        return {};
    }
    return RoutineScheduler::Current().Start(std::move(routine), this);
}

void Node::StopAllRoutines()
{
    if (GameLoop* loop = GameLoop::Current()) {
        loop->Routines().StopAllOwnedBy(this);
    }
}

namespace {

/// Bounded so a long headless game does not grow a log without end.
constexpr std::size_t TriggerLogLimit = 256;

/// Every trigger name fired so far, numbered in the order first fired. The names are written in
/// the game's code, so the table stays small; number 0 is the empty name, which also stands for
/// any name past the last number (never reached by the game's own few dozen).
class TriggerNames {
public:
    TriggerNames() { Look({}); }

    std::uint16_t Number(std::string_view trigger)
    {
        // The game fires its triggers from a few dozen names written in its code, each from the
        // same place in memory each time: a slot by that place finds most without hashing the
        // name. The slot is checked against the name, so any other text finds its right number.
        Recent& recent = recents[(reinterpret_cast<std::uintptr_t>(trigger.data()) >> 3) % recents.size()];
        if (recent.data == trigger.data() && recent.size == trigger.size()) {
            if (std::string_view(*names[recent.number]) == trigger) {
                return recent.number;
            }
        }
        const std::uint16_t number = Look(trigger);
        recent = {trigger.data(), trigger.size(), number};
        return number;
    }

    /// The number of a name fired before, or nothing.
    std::optional<std::uint16_t> Find(std::string_view trigger) const
    {
        const auto found = numbers.find(trigger);
        return found == numbers.end() ? std::nullopt : std::optional<std::uint16_t>(found->second);
    }

    const std::string& Name(std::uint16_t number) const { return *names[number]; }

private:
    struct Recent {
        const char* data = nullptr;
        std::size_t size = 0;
        std::uint16_t number = 0;
    };

    std::uint16_t Look(std::string_view trigger)
    {
        if (const auto found = numbers.find(trigger); found != numbers.end()) {
            return found->second;
        }
        if (names.size() > std::numeric_limits<std::uint16_t>::max()) {
            return 0;
        }
        const auto number = static_cast<std::uint16_t>(names.size());
        // Each name on its own, so the views the map keys on stay put as the table grows.
        names.push_back(std::make_unique<const std::string>(trigger));
        numbers.emplace(*names.back(), number);
        return number;
    }

    std::array<Recent, 64> recents{};
    std::vector<std::unique_ptr<const std::string>> names;
    std::unordered_map<std::string_view, std::uint16_t> numbers;
};

/// Made at the first trigger and never destroyed: a node that outlives the program's statics can
/// still read its last trigger.
TriggerNames* triggerNames = nullptr;

[[gnu::noinline]] void MakeTriggerNames()
{
    triggerNames = new TriggerNames();
}

// The making out of line, so the ask inlines into every trigger fired.
TriggerNames& Triggers()
{
    if (!triggerNames) [[unlikely]] {
        MakeTriggerNames();
    }
    return *triggerNames;
}

} // namespace

void Node::ReserveTriggerLog()
{
    triggerLog.reserve(TriggerLogLimit);
}

void Node::SetTrigger(std::string_view trigger)
{
    // A node that fires a trigger at all soon fires hundreds (a pooled piece over a level), so
    // its log takes its whole room at the first: growing it step by step costs an allocation now
    // and then for as long as the pieces keep coming back, and the room is the same in the end.
    if (triggerLog.capacity() < TriggerLogLimit) {
        ReserveTriggerLog();
    }
    if (triggerLog.size() >= TriggerLogLimit) {
        triggerLog.erase(triggerLog.begin(), triggerLog.begin() + TriggerLogLimit / 2);
    }
    triggerLog.push_back(Triggers().Number(trigger));
    if (const GameLoop* loop = GameLoop::Current()) {
        lastTriggerTime = loop->Time();
    }
    OnTrigger(trigger);
}

void Node::ResetTrigger(std::string_view trigger)
{
    const std::optional<std::uint16_t> number = Triggers().Find(trigger);
    if (!number) {
        return;
    }
    for (auto entry = triggerLog.rbegin(); entry != triggerLog.rend(); ++entry) {
        if (*entry == *number) {
            triggerLog.erase(std::next(entry).base());
            OnTriggerReset(trigger);
            return;
        }
    }
}

int Node::TriggerCount(std::string_view trigger) const
{
    const std::optional<std::uint16_t> number = Triggers().Find(trigger);
    return number ? int(std::count(triggerLog.begin(), triggerLog.end(), *number)) : 0;
}

const std::string& Node::LastTrigger() const
{
    return Triggers().Name(triggerLog.empty() ? 0 : triggerLog.back());
}

} // namespace Cordelo::Core
