#include "engine/ObjectPool.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Tween.h"

#include <algorithm>

namespace Cordelo::Core {

namespace {

void KillTweensBelow(TweenManager& tweens, const Node& node)
{
    tweens.KillTweensOf(&node);
    for (const auto& child : node.Children()) {
        KillTweensBelow(tweens, *child);
    }
}

/// A copy and its parts fire their triggers over and over once in play; their logs take their
/// room as the copy is made, with the pool, and not at a first trigger in the middle of a move.
void ReserveTriggerLogsBelow(Node& node)
{
    node.ReserveTriggerLog();
    for (const auto& child : node.Children()) {
        ReserveTriggerLogsBelow(*child);
    }
}

Routine ReturnAfter(AutoKillPooled& object, double seconds)
{
    co_await WaitForSeconds(seconds);
    object.ReturnToPool();
}

} // namespace

// ---- PooledObject -------------------------------------------------------------------------

PooledObject::PooledObject(std::string name) : Node(std::move(name)), slot(std::make_shared<detail::PoolSlot>())
{
    slot->object = this;
    // A copy made outside a pool counts as handed out, so handles to it work.
    slot->taken = true;
}

PooledObject::~PooledObject()
{
    slot->object = nullptr;
    if (pool) {
        pool->Forget(*this);
    }
}

void PooledObject::ReturnToPool()
{
    if (pool) {
        pool->ReturnObject(*this);
    }
}

// ---- ObjectPool ---------------------------------------------------------------------------

ObjectPool::ObjectPool(std::string poolName, Factory templateFactory, int startSize)
    : Node(std::move(poolName)), initialSize(startSize), factory(std::move(templateFactory))
{
}

ObjectPool::~ObjectPool()
{
    // Our copies die with the Node base after this body, or live on under other nodes: either way
    // they must not call back into a pool that is half gone.
    for (PooledObject* copy : copies) {
        copy->pool = nullptr;
    }
}

PooledObject& ObjectPool::MakeCopy()
{
    std::unique_ptr<PooledObject> made = factory ? factory() : nullptr;
    if (!made) {
        Log::Error("ObjectPool: the template factory of pool '" + name + "' made nothing; using an empty copy");
        made = std::make_unique<PooledObject>(name);
    }
    PooledObject& copy = *made;
    ReserveTriggerLogsBelow(copy);
    // Inactive before it joins the tree, so no enable hook runs for a copy that only waits.
    copy.SetActive(false);
    copy.pool = this;
    copy.slot->taken = false;
    AddChild(std::move(made));
    copies.push_back(&copy);
    // Room for every copy on the idle stack, so returning never allocates.
    instances.reserve(copies.capacity());
    return copy;
}

void ObjectPool::Initialize()
{
    while (int(copies.size()) < initialSize) {
        instances.push_back(&MakeCopy());
    }
}

PooledObject& ObjectPool::GetObject()
{
    PooledObject* copy = nullptr;
    if (instances.empty()) {
        copy = &MakeCopy();
    } else {
        copy = instances.back();
        instances.pop_back();
    }
    copy->slot->taken = true;
    copy->SetActive(true);
    return *copy;
}

void ObjectPool::ReturnObject(PooledObject& object)
{
    if (object.pool != this) {
        assert(false && "a copy goes back to the pool that made it");
        return;
    }
    if (!object.slot->taken) {
        return;
    }
    object.slot->taken = false;
    ++object.slot->generation;
    instances.push_back(&object);
    // Before the disable hooks, so a hook that takes a copy cannot take this one twice.
    if (TweenManager* tweens = TweenManager::Current()) {
        KillTweensBelow(*tweens, object);
    }
    object.SetActive(false);
    // A copy held outside the tree (detached by its holder) stays with that holder.
    if (object.Parent() && object.Parent() != this) {
        object.SetParent(*this);
    }
}

void ObjectPool::Reset()
{
    // A disable hook may take copies (and so make new ones): walk by index over what is there now.
    const std::size_t count = copies.size();
    for (std::size_t index = 0; index < count && index < copies.size(); ++index) {
        PooledObject& copy = *copies[index];
        if (copy.slot->taken) {
            ReturnObject(copy);
        }
    }
}

void ObjectPool::Forget(PooledObject& object)
{
    copies.erase(std::remove(copies.begin(), copies.end(), &object), copies.end());
    instances.erase(std::remove(instances.begin(), instances.end(), &object), instances.end());
}

// ---- AutoKillPooled -----------------------------------------------------------------------

void AutoKillPooled::OnEnable()
{
    PooledObject::OnEnable();
    // Disabling stops the routine, so every enable counts from 0 again.
    if (GameLoop::Current() && pool) {
        StartRoutine(ReturnAfter(*this, time));
    }
}

} // namespace Cordelo::Core
