#pragma once
// Events with listeners: a list of callbacks raised together.
//
//   Event<int> onScore;
//   ListenerId id = onScore.Add([](int points) { ... });
//   onScore.Raise(50);
//   onScore.Remove(id);
//
// Raising is safe against listeners that add or remove listeners (themselves included): a
// listener added during a Raise is first called by the next Raise, and one removed during a Raise
// is not called after its removal.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Cordelo::Core {

/// Names one listener of one event; 0 names none. Ids are not reused within an event.
using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    // Listeners often capture their owner, so an event is not copied along with it.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a listener, called after the ones already there; an empty callback is not added.
    ListenerId Add(Callback callback)
    {
        if (!callback) {
            return 0;
        }
        const ListenerId id = nextId++;
        listeners.push_back(std::make_unique<Listener>(Listener{id, std::move(callback), false}));
        return id;
    }

    /// Removes a listener; true when it was there.
    bool Remove(ListenerId id)
    {
        for (auto& listener : listeners) {
            if (listener->id == id && !listener->removed) {
                listener->removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    /// Calls every listener in the order they were added.
    void Raise(Args... args)
    {
        ++raiseDepth;
        struct DepthGuard {
            Event& event;
            ~DepthGuard()
            {
                --event.raiseDepth;
                event.Compact();
            }
        } guard{*this};
        // Listeners are boxed, so one that adds a listener does not move the one being called.
        const std::size_t count = listeners.size();
        for (std::size_t index = 0; index < count; ++index) {
            Listener& listener = *listeners[index];
            if (!listener.removed) {
                listener.callback(args...);
            }
        }
    }

    /// Listeners added and not removed.
    std::size_t Count() const
    {
        return std::size_t(std::count_if(listeners.begin(), listeners.end(), [](const auto& listener) { return !listener->removed; }));
    }

    /// Removes every listener.
    void Clear()
    {
        for (auto& listener : listeners) {
            listener->removed = true;
        }
        Compact();
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        bool removed;
    };

    void Compact()
    {
        // A running Raise still walks the list by index; drop removed entries once it is done.
        if (raiseDepth > 0) {
            return;
        }
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [](const auto& listener) { return listener->removed; }),
                        listeners.end());
    }

    std::vector<std::unique_ptr<Listener>> listeners;
    ListenerId nextId = 1;
    int raiseDepth = 0;
};

} // namespace Cordelo::Core
