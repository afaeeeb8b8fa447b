#pragma once
// Timed routines: C++20 coroutines that wait seconds, frames or the end of a frame, or another
// routine's end, owned by a node and stopped with it.
//
//   Routine FlashTwice(Node& node) {
//       node.SetTrigger("Flash");
//       co_await WaitForSeconds(0.25);
//       node.SetTrigger("Flash");
//       co_await NextFrame();
//   }
//   RoutineHandle handle = node.StartRoutine(FlashTwice(node));
//
// A started routine runs at once up to its first wait. Waits resume in the routine phase of a
// later frame (seconds, frame) or in the end-of-frame phase (end of frame). Awaiting a Routine
// runs it inline as a child; awaiting a RoutineHandle waits for that started routine to end.

#include "engine/Coroutine.h"
#include "engine/NodeRecords.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Cordelo::Core {

class Node;
struct RoutineEntry;
class RoutineScheduler;

namespace detail {
/// What the store of routine frames holds for frames of one size: frames made for the size's
/// class, and how many of them are idle. Both are 0 for a size the store leaves to the heap.
struct FrameStoreCounts {
    std::size_t made = 0;
    std::size_t idle = 0;
};
FrameStoreCounts FrameStoreCountsFor(std::size_t size);
} // namespace detail

/// The return type of every timed routine. Holds the coroutine until it is started or awaited.
class Routine {
public:
    struct promise_type;
    using Handle = Co::coroutine_handle<promise_type>;

    // Handing over between a routine and the child it awaits goes through the scheduler, which
    // resumes the new current frame at once (a trampoline), rather than by symmetric transfer:
    // that would need guaranteed tail calls, which WebAssembly has only in recent browsers.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        Co::coroutine_handle<> continuation;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        Co::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from the engine's store, by size: a cascade starts and ends dozens of
        // routines (and their awaited children) a move, and none of them should cost an
        // allocation.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    /// Runs the child routine inline; the awaiting routine continues when it ends.
    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter()
        {
            if (child) {
                child.destroy();
            }
        }
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    ChildAwaiter operator co_await() && noexcept
    {
        ChildAwaiter awaiter{handle};
        handle = {};
        return awaiter;
    }
    explicit operator bool() const noexcept { return static_cast<bool>(handle); }
    /// Gives up ownership of the coroutine (the scheduler takes it).
    Handle Release() noexcept
    {
        Handle released = handle;
        handle = {};
        return released;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Refers to one started routine. Turns empty (IsRunning false) once the routine ended or stopped;
/// stopping an ended routine does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t routineId) : id(routineId) {}
    bool IsRunning() const;
    /// Stops the routine; a routine that stops itself keeps running until its next wait.
    void Stop();
    std::uint64_t Id() const { return id; }
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle waiting) noexcept;
        void await_resume() const noexcept {}
    };
    /// Waits for this routine to end (at once when it already has).
    Awaiter operator co_await() const noexcept { return Awaiter{id}; }

private:
    std::uint64_t id = 0;
};

/// Resumes in the routine phase of the first later frame whose time is at least `seconds` on.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after updates and tweens, before drawing
/// (of the next frame when already there).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

/// Book-keeping of one started routine; internal to the scheduler.
struct RoutineEntry {
    enum class WaitKind { None, Seconds, Frame, EndOfFrame, Routine, Done };

    std::uint64_t id = 0;
    Node* owner = nullptr;
    Routine::Handle top;
    Co::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0.0;
    std::uint64_t wakeFrame = 0;
    std::uint64_t waitingOn = 0;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
    /// Set when `current` changed to a frame that runs at once: a child that was just awaited,
    /// or the parent of a child that just ended.
    bool handOver = false;
    /// Counted in its owner's tally of routines (until it ends or is asked to stop).
    bool ownerCounted = false;
    /// How many routines have waited for this one to end (never lowered: a stopped waiter only
    /// costs a look through the list).
    std::uint32_t waiters = 0;
    /// Its neighbours among its owner's counted routines, in the order they started, and the
    /// list they are on.
    RoutineEntry* previousOwned = nullptr;
    RoutineEntry* nextOwned = nullptr;
    detail::NodeRoutines* ownerList = nullptr;
};

/// Runs every started routine. One per game loop; reached through Current().
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// The scheduler of the running game loop.
    static RoutineScheduler& Current();

    /// Starts a routine owned by `owner` (may be null for routines that belong to no node) and
    /// runs it at once up to its first wait.
    RoutineHandle Start(Routine routine, Node* owner);
    void Stop(std::uint64_t id);
    /// Stops every routine `owner` owns. Each node's routines are listed with it, so this costs
    /// what the node runs, not what all nodes run.
    void StopAllOwnedBy(const Node* owner);
    /// Drops the record of a node that is being destroyed (after StopAllOwnedBy).
    void ForgetOwner(const Node* owner);
    /// A node is being destroyed: the scheduler whose list of routines it holds, current or
    /// not, stops them (a loop can outlive being current, and its nodes die after a newer one
    /// started), so no routine is left pointing into the node.
    static void ReleaseNode(const Node* node);
    void StopAll();
    bool IsRunning(std::uint64_t id) const;
    std::size_t RunningCount() const { return liveCount; }

    /// Frame phases, called by the game loop.
    void BeginFrame(double time, std::uint64_t frame);
    void RunRoutinePhase();
    void RunEndOfFramePhase();
    /// Earliest time a routine waits for, if any waits on time.
    std::optional<double> NextWakeTime() const;
    /// True when a routine waits for a frame or the end of a frame, so the next frame matters.
    bool HasFrameWaiters() const;

    double Time() const { return time; }
    std::uint64_t Frame() const { return frame; }
    bool InEndOfFramePhase() const { return endOfFramePhase; }

    // Used by the awaiters.
    void SuspendForSeconds(RoutineEntry& entry, double seconds);
    void SuspendForFrame(RoutineEntry& entry);
    void SuspendForEndOfFrame(RoutineEntry& entry);
    void SuspendForRoutine(RoutineEntry& entry, std::uint64_t other);

private:
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    void Sweep();
    /// Adds `change` to the count of live routines with this wait, for the waits counted.
    void CountWait(RoutineEntry::WaitKind wait, int change);
    /// The live entry of a routine, or null once it has ended.
    RoutineEntry* FindLive(std::uint64_t id) const;
    /// Takes the routine out of its owner's tally.
    void ReleaseOwner(RoutineEntry& entry);
    /// The list of the routines `owner` owns, or null when it has none here.
    detail::NodeRoutines* ListOf(const Node* owner) const;
    /// The list of the routines `owner` owns, made when it has none.
    detail::NodeRoutines& ListFor(const Node* owner);

    RoutineScheduler* previous = nullptr;
    /// Every routine not yet swept, in the order started: ids grow along the list, so an id is
    /// found by halving.
    std::vector<std::unique_ptr<RoutineEntry>> entries;
    /// Swept entries kept for the next starts: a cascade starts and ends dozens a move.
    std::vector<std::unique_ptr<RoutineEntry>> spareEntries;
    std::size_t liveCount = 0;
    /// Never reused: names this scheduler in the lists the nodes hold.
    std::uint64_t serial = 0;
    /// The routines each node owns are listed in the node itself; here only those of a node
    /// whose own list serves another scheduler (several loops alive at once). A record stays,
    /// empty, while the node lives; ForgetOwner drops it. The nodes are keys only.
    std::unordered_map<const Node*, detail::NodeRoutines> otherOwners;
    /// Live routines waiting for a frame and for the end of a frame, so a frame with none of
    /// them looks at no entry to learn it.
    int frameWaiters = 0;
    int endOfFrameWaiters = 0;
    /// A routine ended since the last sweep.
    bool hasDead = false;
    std::uint64_t nextId = 1;
    double time = 0.0;
    std::uint64_t frame = 0;
    bool endOfFramePhase = false;
    int resumeDepth = 0;
};

} // namespace Cordelo::Core
