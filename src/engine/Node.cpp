#include "engine/Node.h"

#include "engine/GameLoop.h"
#include "engine/Tween.h"

#include <algorithm>
#include <cassert>

namespace Cordelo::Core {

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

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

bool Node::IsActiveInHierarchy() const
{
    for (const Node* node = this; node; node = node->parent) {
        if (!node->activeSelf) {
            return false;
        }
    }
    return true;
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
        if (parentActive) {
            PropagateActivation(true);
        }
    } else {
        if (parentActive) {
            PropagateActivation(false);
        }
        activeSelf = false;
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

Affine Node::WorldTransform() const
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

void Node::SetTrigger(std::string_view trigger)
{
    // Bounded so a long headless game does not grow the log without end. A node that fires a
    // trigger at all soon fires hundreds (a pooled piece over a level), so its log takes its
    // whole room at the first: growing it step by step costs an allocation now and then for as
    // long as the pieces keep coming back, and the room is the same in the end.
    constexpr std::size_t LogLimit = 256;
    if (triggerLog.capacity() < LogLimit) {
        triggerLog.reserve(LogLimit);
    }
    if (triggerLog.size() >= LogLimit) {
        triggerLog.erase(triggerLog.begin(), triggerLog.begin() + LogLimit / 2);
    }
    triggerLog.emplace_back(trigger);
    if (const GameLoop* loop = GameLoop::Current()) {
        lastTriggerTime = loop->Time();
    }
    OnTrigger(trigger);
}

void Node::ResetTrigger(std::string_view trigger)
{
    for (auto entry = triggerLog.rbegin(); entry != triggerLog.rend(); ++entry) {
        if (*entry == trigger) {
            triggerLog.erase(std::next(entry).base());
            OnTriggerReset(trigger);
            return;
        }
    }
}

int Node::TriggerCount(std::string_view trigger) const
{
    return int(std::count(triggerLog.begin(), triggerLog.end(), trigger));
}

const std::string& Node::LastTrigger() const
{
    static const std::string none;
    return triggerLog.empty() ? none : triggerLog.back();
}

} // namespace Cordelo::Core
