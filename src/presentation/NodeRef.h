#pragma once
// Weak references to nodes: a stack of popups or a pool of players keeps a WeakRef, which turns
// empty when the node is deleted, instead of a raw pointer that would dangle.

#include <memory>

namespace Cordelo::Core {

/// Base for node classes that hand out weak references. List it after Node among the bases, so the
/// token expires before the node's children go.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    std::weak_ptr<const void> LifeToken() const { return life; }

private:
    std::shared_ptr<const void> life = std::make_shared<char>('\0');
};

/// Refers to a Trackable object without owning it; Get() is null once the object is deleted.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* object) : target(object)
    {
        if (object) {
            life = object->LifeToken();
        }
    }
    T* Get() const { return life.expired() ? nullptr : target; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    /// Same object, whether or not it still lives.
    bool Refers(const T* object) const { return target == object && object != nullptr; }

private:
    T* target = nullptr;
    std::weak_ptr<const void> life;
};

} // namespace Cordelo::Core
