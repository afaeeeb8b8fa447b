#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SweepInOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cassert>

namespace Cordelo::Core {

namespace {
RoutineScheduler* currentScheduler = nullptr;

RoutineEntry& EntryOf(Routine::Handle handle)
{
    RoutineEntry* entry = handle.promise().entry;
    assert(entry && "a routine waited before it was started on a node");
    return *entry;
}
} // namespace

// ---- Routine frames -------------------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define JELLOMIX_POOL_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JELLOMIX_POOL_FRAMES 0
#endif
#endif
#ifndef JELLOMIX_POOL_FRAMES
#define JELLOMIX_POOL_FRAMES 1
#endif

/// Frames of up to MaxPooledFrame bytes are kept after use in one list per FrameGranule-sized
/// class, linked through their own first bytes; the game runs its routines on one thread. A
/// sanitizer build gives every frame back, so a use after the end is still caught.
constexpr std::size_t FrameGranule = 64;
constexpr std::size_t MaxPooledFrame = 4096;
constexpr std::size_t FrameClasses = MaxPooledFrame / FrameGranule;
constexpr std::size_t MaxFramesPerClass = 512;

struct FreeFrame {
    FreeFrame* next;
};

struct FrameLists {
    std::array<FreeFrame*, FrameClasses> heads{};
    std::array<std::size_t, FrameClasses> counts{};
};

FrameLists& Frames()
{
    static FrameLists lists;
    return lists;
}

std::size_t FrameClassOf(std::size_t size) { return (size + FrameGranule - 1) / FrameGranule - 1; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    if (!JELLOMIX_POOL_FRAMES || size == 0 || size > MaxPooledFrame) {
        return ::operator new(size);
    }
    const std::size_t frameClass = FrameClassOf(size);
    FrameLists& lists = Frames();
    if (FreeFrame* frame = lists.heads[frameClass]) {
        lists.heads[frameClass] = frame->next;
        --lists.counts[frameClass];
        return frame;
    }
    return ::operator new((frameClass + 1) * FrameGranule);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    if (!frame) {
        return;
    }
    if (!JELLOMIX_POOL_FRAMES || size == 0 || size > MaxPooledFrame) {
        ::operator delete(frame);
        return;
    }
    const std::size_t frameClass = FrameClassOf(size);
    FrameLists& lists = Frames();
    if (lists.counts[frameClass] >= MaxFramesPerClass) {
        ::operator delete(frame);
        return;
    }
    auto* freed = static_cast<FreeFrame*>(frame);
    freed->next = lists.heads[frameClass];
    lists.heads[frameClass] = freed;
    ++lists.counts[frameClass];
}

// ---- Routine ------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine()
{
    if (handle) {
        handle.destroy();
    }
}

void Routine::promise_type::unhandled_exception() noexcept
{
    // Exceptions never cross the frame loop: the routine ends here and the game goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::Error(std::string("A timed routine failed: ") + error.what());
    } catch (...) {
        Log::Error("A timed routine failed with an unknown error");
    }
}

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept
{
    promise_type& promise = finished.promise();
    RoutineEntry* entry = promise.entry;
    assert(entry && "a routine ended that was never started on a node");
    if (promise.continuation) {
        // The awaiting routine goes on in the same resume; it destroys this frame.
        entry->current = promise.continuation;
        entry->handOver = true;
    } else {
        entry->wait = RoutineEntry::WaitKind::Done;
    }
}

void Routine::ChildAwaiter::await_suspend(Handle parent) noexcept
{
    RoutineEntry& entry = EntryOf(parent);
    child.promise().entry = &entry;
    child.promise().continuation = parent;
    entry.current = child;
    entry.handOver = true;
}

// ---- Handles and awaiters -----------------------------------------------------------------

bool RoutineHandle::IsRunning() const
{
    return id != 0 && currentScheduler && currentScheduler->IsRunning(id);
}

void RoutineHandle::Stop()
{
    if (id != 0 && currentScheduler) {
        currentScheduler->Stop(id);
    }
}

bool RoutineHandle::Awaiter::await_ready() const noexcept
{
    return id == 0 || !currentScheduler || !currentScheduler->IsRunning(id);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting) noexcept
{
    RoutineScheduler::Current().SuspendForRoutine(EntryOf(waiting), id);
}

void WaitForSeconds::await_suspend(Routine::Handle waiting) const noexcept
{
    RoutineScheduler::Current().SuspendForSeconds(EntryOf(waiting), seconds);
}

void NextFrame::await_suspend(Routine::Handle waiting) const noexcept
{
    RoutineScheduler::Current().SuspendForFrame(EntryOf(waiting));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle waiting) const noexcept
{
    RoutineScheduler::Current().SuspendForEndOfFrame(EntryOf(waiting));
}

// ---- Scheduler ----------------------------------------------------------------------------

namespace {
/// Swept entries kept for reuse, at most.
constexpr std::size_t SpareEntryLimit = 256;
} // namespace

RoutineScheduler::RoutineScheduler() : previous(currentScheduler), serial(detail::NextKeeperSerial())
{
    // The whole stock of spare entries is made at once: made as the busiest cascade so far
    // first needs them, they cost an allocation now and then for as long as a level goes on.
    entries.reserve(2 * SpareEntryLimit);
    spareEntries.reserve(SpareEntryLimit);
    while (spareEntries.size() < SpareEntryLimit) {
        spareEntries.push_back(std::make_unique<RoutineEntry>());
    }
    currentScheduler = this;
    detail::LiveRoutineSchedulers().push_back(this);
}

RoutineScheduler::~RoutineScheduler()
{
    StopAll();
    Sweep();
    std::vector<RoutineScheduler*>& live = detail::LiveRoutineSchedulers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (currentScheduler == this) {
        currentScheduler = previous;
    }
}

RoutineScheduler& RoutineScheduler::Current()
{
    assert(currentScheduler && "no game loop is running");
    return *currentScheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Node* owner)
{
    Routine::Handle handle = routine.Release();
    if (!handle) {
        return {};
    }
    std::unique_ptr<RoutineEntry> entry;
    if (spareEntries.empty()) {
        entry = std::make_unique<RoutineEntry>();
    } else {
        entry = std::move(spareEntries.back());
        spareEntries.pop_back();
        *entry = RoutineEntry{};
    }
    entry->id = nextId++;
    entry->owner = owner;
    if (owner) {
        entry->ownerCounted = true;
        detail::NodeRoutines& owned = ListFor(owner);
        entry->ownerList = &owned;
        entry->previousOwned = owned.last;
        (owned.last ? owned.last->nextOwned : owned.first) = entry.get();
        owned.last = entry.get();
    }
    entry->top = handle;
    entry->current = handle;
    handle.promise().entry = entry.get();
    RoutineEntry& started = *entry;
    entries.push_back(std::move(entry));
    ++liveCount;
    const std::uint64_t id = started.id;
    Resume(started);
    return RoutineHandle(id);
}

RoutineEntry* RoutineScheduler::FindLive(std::uint64_t id) const
{
    const auto found = std::lower_bound(entries.begin(), entries.end(), id,
                                        [](const std::unique_ptr<RoutineEntry>& entry, std::uint64_t wanted) { return entry->id < wanted; });
    if (found == entries.end() || (*found)->id != id || (*found)->dead) {
        return nullptr;
    }
    return found->get();
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const
{
    return FindLive(id) != nullptr;
}

void RoutineScheduler::Stop(std::uint64_t id)
{
    RoutineEntry* found = FindLive(id);
    if (!found) {
        return;
    }
    RoutineEntry& entry = *found;
    if (entry.running) {
        // Destroying a frame that is executing is undefined: it ends at its next wait.
        entry.stopRequested = true;
        return;
    }
    Finish(entry);
}

void RoutineScheduler::StopAllOwnedBy(const Node* owner)
{
    if (!owner) {
        return;
    }
    detail::NodeRoutines* owned = ListOf(owner);
    if (!owned) {
        return;
    }
    // Finishing wakes routines that wait on the stopped one, which may start or stop others:
    // the ids are taken first, and the list is looked at again until it is empty.
    while (owned->first) {
        const std::size_t base = stopping.size();
        for (RoutineEntry* entry = owned->first; entry; entry = entry->nextOwned) {
            stopping.push_back(entry->id);
        }
        for (std::size_t index = base; index < stopping.size(); ++index) {
            RoutineEntry* entry = FindLive(stopping[index]);
            if (!entry || entry->owner != owner || !entry->ownerCounted) {
                continue;
            }
            if (entry->running) {
                // It ends at its next wait; asking again would change nothing.
                entry->stopRequested = true;
                ReleaseOwner(*entry);
            } else {
                Finish(*entry);
            }
        }
        stopping.resize(base);
    }
}

void RoutineScheduler::ForgetOwner(const Node* owner)
{
    if (!owner) {
        return;
    }
    if (owner->routineRecord.keeper == serial) {
        if (!owner->routineRecord.lists.first) {
            owner->routineRecord.keeper = 0;
        }
        return;
    }
    const auto owned = otherOwners.find(owner);
    if (owned != otherOwners.end() && !owned->second.first) {
        otherOwners.erase(owned);
    }
}

void RoutineScheduler::ReleaseOwner(RoutineEntry& entry)
{
    if (!entry.ownerCounted) {
        return;
    }
    entry.ownerCounted = false;
    if (detail::NodeRoutines* owned = entry.ownerList) {
        (entry.previousOwned ? entry.previousOwned->nextOwned : owned->first) = entry.nextOwned;
        (entry.nextOwned ? entry.nextOwned->previousOwned : owned->last) = entry.previousOwned;
    }
    entry.previousOwned = nullptr;
    entry.nextOwned = nullptr;
    entry.ownerList = nullptr;
}

void RoutineScheduler::StopAll()
{
    for (std::size_t index = 0; index < entries.size(); ++index) {
        RoutineEntry& entry = *entries[index];
        if (!entry.dead) {
            Stop(entry.id);
        }
    }
}

void RoutineScheduler::BeginFrame(double newTime, std::uint64_t newFrame)
{
    time = newTime;
    frame = newFrame;
}

void RoutineScheduler::RunRoutinePhase()
{
    // Routines started during this phase already ran to their first wait; they wait for a later
    // frame, so a plain index walk over the growing list sees them but never resumes them twice.
    const std::size_t count = entries.size();
    for (std::size_t index = 0; index < count; ++index) {
        RoutineEntry& entry = *entries[index];
        if (entry.dead || entry.running) {
            continue;
        }
        const bool due = (entry.wait == RoutineEntry::WaitKind::Frame && frame >= entry.wakeFrame) ||
                         (entry.wait == RoutineEntry::WaitKind::Seconds && frame >= entry.wakeFrame &&
                          time + 1e-9 >= entry.wakeTime);
        if (due) {
            Resume(entry);
        }
    }
    Sweep();
}

void RoutineScheduler::RunEndOfFramePhase()
{
    endOfFramePhase = true;
    const std::size_t count = entries.size();
    for (std::size_t index = 0; index < count; ++index) {
        RoutineEntry& entry = *entries[index];
        if (!entry.dead && !entry.running && entry.wait == RoutineEntry::WaitKind::EndOfFrame &&
            frame >= entry.wakeFrame) {
            Resume(entry);
        }
    }
    endOfFramePhase = false;
    Sweep();
}

std::optional<double> RoutineScheduler::NextWakeTime() const
{
    std::optional<double> earliest;
    for (const auto& entry : entries) {
        if (!entry->dead && entry->wait == RoutineEntry::WaitKind::Seconds) {
            if (!earliest || entry->wakeTime < *earliest) {
                earliest = entry->wakeTime;
            }
        }
    }
    return earliest;
}

bool RoutineScheduler::HasFrameWaiters() const
{
    return std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
        return !entry->dead &&
               (entry->wait == RoutineEntry::WaitKind::Frame || entry->wait == RoutineEntry::WaitKind::EndOfFrame);
    });
}

void RoutineScheduler::SuspendForSeconds(RoutineEntry& entry, double seconds)
{
    entry.wait = RoutineEntry::WaitKind::Seconds;
    entry.wakeTime = time + (seconds > 0.0 ? seconds : 0.0);
    entry.wakeFrame = frame + 1;
}

void RoutineScheduler::SuspendForFrame(RoutineEntry& entry)
{
    entry.wait = RoutineEntry::WaitKind::Frame;
    entry.wakeFrame = frame + 1;
}

void RoutineScheduler::SuspendForEndOfFrame(RoutineEntry& entry)
{
    entry.wait = RoutineEntry::WaitKind::EndOfFrame;
    entry.wakeFrame = endOfFramePhase ? frame + 1 : frame;
}

void RoutineScheduler::SuspendForRoutine(RoutineEntry& entry, std::uint64_t other)
{
    if (RoutineEntry* awaited = FindLive(other)) {
        ++awaited->waiters;
    }
    entry.wait = RoutineEntry::WaitKind::Routine;
    entry.waitingOn = other;
}

void RoutineScheduler::Resume(RoutineEntry& entry)
{
    entry.wait = RoutineEntry::WaitKind::None;
    entry.running = true;
    ++resumeDepth;
    do {
        entry.handOver = false;
        entry.current.resume();
    } while (entry.handOver);
    --resumeDepth;
    entry.running = false;
    if (entry.wait == RoutineEntry::WaitKind::Done || entry.wait == RoutineEntry::WaitKind::None ||
        entry.stopRequested) {
        // None after a resume means the routine ended through an exception.
        Finish(entry);
    }
}

void RoutineScheduler::Finish(RoutineEntry& entry)
{
    if (entry.dead) {
        return;
    }
    entry.dead = true;
    --liveCount;
    ReleaseOwner(entry);
    // Destroying the top frame destroys the awaiters it holds, and with them every child frame.
    Routine::Handle top = entry.top;
    entry.top = {};
    entry.current = {};
    if (top) {
        top.destroy();
    }
    const std::uint64_t finishedId = entry.id;
    if (entry.waiters == 0) {
        return;
    }
    for (std::size_t index = 0; index < entries.size(); ++index) {
        RoutineEntry& waiter = *entries[index];
        if (!waiter.dead && !waiter.running && waiter.wait == RoutineEntry::WaitKind::Routine &&
            waiter.waitingOn == finishedId) {
            waiter.waitingOn = 0;
            Resume(waiter);
        }
    }
}

void RoutineScheduler::Sweep()
{
    if (resumeDepth > 0) {
        return;
    }
    // In order: ids must stay ascending. A reused entry is blanked when it is taken.
    SweepInOrder(entries, spareEntries, SpareEntryLimit, [](RoutineEntry&) {});
}

} // namespace Cordelo::Core
