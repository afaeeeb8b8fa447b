#pragma once
// Object pools: copies of one template made up front and handed out again and again, so nothing
// is created or destroyed during play.
//
//   ObjectPool& sparks = root.CreateChild<ObjectPool>("Sparks", [] {
//       auto spark = std::make_unique<AutoKillPooled>("Spark");
//       spark->time = 0.5;
//       return spark;
//   }, 8);
//   sparks.Initialize();
//   PoolHandle<AutoKillPooled> spark = sparks.Take<AutoKillPooled>();
//   spark->SetWorldPosition(cell);   // back in the pool after 0.5 s; `spark` then turns empty
//
// Idle copies are inactive children of the pool node. A handed-out copy may be moved under another
// node; returning it brings it back under the pool. Taking and returning allocate nothing once
// the pool holds enough copies.

#include "engine/Node.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Cordelo::Core {

class ObjectPool;
class PooledObject;

namespace detail {
/// What a handle looks at: outlives its object, so a handle never points at freed memory.
struct PoolSlot {
    PooledObject* object = nullptr;
    std::uint32_t generation = 0;
    bool taken = false;
};
} // namespace detail

/// A node that came from (or can go back to) an ObjectPool.
class PooledObject : public Node {
public:
    explicit PooledObject(std::string name = {});
    ~PooledObject() override;

    /// The pool this copy belongs to, or null for a copy made outside any pool (or whose pool is
    /// gone). Set by the pool; read it, never write it.
    ObjectPool* pool = nullptr;
    /// Hands this copy back to its pool (deactivated, under the pool node); nothing when it has no
    /// pool or is idle already.
    void ReturnToPool();
    /// True while handed out.
    bool IsTaken() const { return slot->taken; }
    /// Grows by one each time the copy goes back to its pool; handles taken before then are empty.
    std::uint32_t Generation() const { return slot->generation; }

private:
    friend class ObjectPool;
    template <class T>
    friend class PoolHandle;

    std::shared_ptr<detail::PoolSlot> slot;
};

/// Refers to a handed-out pooled copy; turns empty once the copy goes back to its pool (even if it
/// is handed out again later) or is destroyed. Keep these across frames, never raw pointers.
template <class T>
class PoolHandle {
public:
    PoolHandle() = default;
    /// Refers to `object` as handed out now; empty when it is idle.
    explicit PoolHandle(T& object) : slot(object.slot), generation(object.slot->generation)
    {
        if (!object.slot->taken) {
            slot.reset();
        }
    }

    /// The copy, or null once it went back or was destroyed.
    T* Get() const
    {
        if (!slot || !slot->object || !slot->taken || slot->generation != generation) {
            return nullptr;
        }
        return static_cast<T*>(slot->object);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const
    {
        T* object = Get();
        assert(object && "the pooled copy went back to its pool");
        return object;
    }
    T& operator*() const { return *operator->(); }
    /// Forgets the copy.
    void Reset() { slot.reset(); }

private:
    std::shared_ptr<const detail::PoolSlot> slot;
    std::uint32_t generation = 0;
};

/// A handle of `object` as handed out now; empty for null or an idle copy.
template <class T>
PoolHandle<T> HandleOf(T* object)
{
    return object ? PoolHandle<T>(*object) : PoolHandle<T>();
}

/// Hands out copies made by a factory; idle copies wait, inactive, under this node in a
/// last-in-first-out stack.
class ObjectPool : public Node {
public:
    /// Makes one new copy of the template.
    using Factory = std::function<std::unique_ptr<PooledObject>()>;

    ObjectPool(std::string poolName, Factory templateFactory, int startSize);
    ~ObjectPool() override;

    /// Copies made by Initialize().
    int initialSize = 0;

    /// Makes idle copies until the pool has made `initialSize` in all.
    void Initialize();
    /// The copy returned last (or a new one when none is idle), made active. It stays under the
    /// pool node until the caller moves it.
    PooledObject& GetObject();
    /// GetObject() as a handle of the template's type.
    template <class T = PooledObject>
    PoolHandle<T> Take()
    {
        PooledObject& object = GetObject();
        assert(dynamic_cast<T*>(&object) && "the pool's template is of another type");
        return PoolHandle<T>(static_cast<T&>(object));
    }
    /// Deactivates the copy, stops its tweens, brings it back under the pool node and keeps it for
    /// reuse. A copy that is idle already is not kept twice; a copy of another pool is refused.
    void ReturnObject(PooledObject& object);
    /// Returns every handed-out copy.
    void Reset();

    /// Copies waiting to be handed out.
    int IdleCount() const { return int(instances.size()); }
    /// Copies handed out and not returned.
    int ActiveCount() const { return int(copies.size() - instances.size()); }
    /// Every live copy this pool made, handed out or idle, in the order they were made.
    const std::vector<PooledObject*>& Copies() const { return copies; }

private:
    friend class PooledObject;
    PooledObject& MakeCopy();
    void Forget(PooledObject& object);

    Factory factory;
    std::vector<PooledObject*> instances; // the idle stack: last returned on top
    std::vector<PooledObject*> copies;
};

/// A pooled copy that goes back to its pool `time` seconds after each time it is enabled (effects
/// that play and disappear). Subclasses that override OnEnable call this one.
class AutoKillPooled : public PooledObject {
public:
    explicit AutoKillPooled(std::string name = {}) : PooledObject(std::move(name)) {}

    /// Seconds from being enabled to going back (compared with greater or equal).
    double time = 2.0;

    void OnEnable() override;
};

} // namespace Cordelo::Core
