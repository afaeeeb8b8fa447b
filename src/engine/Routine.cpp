#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SweepInOrder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define JELLOMIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JELLOMIX_ASAN 1
#endif
#endif
#ifndef JELLOMIX_ASAN
#define JELLOMIX_ASAN 0
#endif
#if JELLOMIX_ASAN
#include <sanitizer/asan_interface.h>
#endif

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

/// Frames of up to MaxPooledFrame bytes are kept after use in one list per FrameGranule-sized
/// class, linked through their own first bytes; the game runs its routines on one thread. A class
/// that runs dry takes as many new frames as it holds already (at least MinFramesPerBlock), all in
/// one block: a level reaches its busiest cascade in a few steps and each step costs one
/// allocation, where a frame at a time cost one each time the number of effects running at once
/// reached a new peak, now and then for as long as a level went on. Blocks are kept for the whole
/// run. Past MaxFramesPerClass frames in a class, frames come from the heap one by one and go
/// back to it.
constexpr std::size_t FrameGranule = 64;
constexpr std::size_t MaxPooledFrame = 4096;
constexpr std::size_t FrameClasses = MaxPooledFrame / FrameGranule;
constexpr std::size_t MinFramesPerBlock = 16;
constexpr std::size_t MaxFramesPerClass = 1024;

struct FreeFrame {
    FreeFrame* next;
};

// What taking and giving back read is plain data, set up before the program starts and never
// torn down: a routine of a loop that outlives the program's statics still gives its frame back.
std::array<FreeFrame*, FrameClasses> idleFrames{};
std::array<std::size_t, FrameClasses> framesMade{};
#if JELLOMIX_ASAN
std::array<FreeFrame*, FrameClasses> lastIdleFrames{};
#endif

struct Block {
    const std::byte* begin;
    const std::byte* end;
};

/// The blocks of each class; never destroyed, so they stay reachable for the leak checker.
std::array<std::vector<Block>, FrameClasses>& Blocks()
{
    static auto* blocks = new std::array<std::vector<Block>, FrameClasses>();
    return *blocks;
}

[[gnu::noinline]] bool OwnedByBlock(std::size_t frameClass, const void* frame)
{
    const auto* byte = static_cast<const std::byte*>(frame);
    const std::vector<Block>& blocks = Blocks()[frameClass];
    return std::any_of(blocks.begin(), blocks.end(),
                       [byte](const Block& block) { return byte >= block.begin && byte < block.end; });
}

std::size_t FrameClassOf(std::size_t size) { return (size + FrameGranule - 1) / FrameGranule - 1; }
std::size_t FrameBytesOf(std::size_t frameClass) { return (frameClass + 1) * FrameGranule; }

/// An idle frame is closed to the address sanitizer, so a routine's frame used after its end is
/// still caught with the frames pooled; the list's link is opened while it is read or written.
void CloseFrame(void* frame, std::size_t bytes)
{
    (void)frame;
    (void)bytes;
#if JELLOMIX_ASAN
    ASAN_POISON_MEMORY_REGION(frame, bytes);
#endif
}

void OpenFrame(void* frame, std::size_t bytes)
{
    (void)frame;
    (void)bytes;
#if JELLOMIX_ASAN
    ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
#endif
}

void PushIdle(std::size_t frameClass, void* frame)
{
    OpenFrame(frame, sizeof(FreeFrame));
    auto* idle = static_cast<FreeFrame*>(frame);
#if JELLOMIX_ASAN
    // Handed out again last rather than first, as the sanitizer's own heap holds freed memory
    // back a while: a stale use soon after a routine ended meets a closed frame, not a new one.
    idle->next = nullptr;
    if (FreeFrame* last = lastIdleFrames[frameClass]) {
        OpenFrame(last, sizeof(FreeFrame));
        last->next = idle;
        CloseFrame(last, sizeof(FreeFrame));
    } else {
        idleFrames[frameClass] = idle;
    }
    lastIdleFrames[frameClass] = idle;
#else
    // The frame used last is the warmest in the cache.
    idle->next = idleFrames[frameClass];
    idleFrames[frameClass] = idle;
#endif
    CloseFrame(frame, FrameBytesOf(frameClass));
}

FreeFrame* PopIdle(std::size_t frameClass)
{
    FreeFrame* frame = idleFrames[frameClass];
    OpenFrame(frame, FrameBytesOf(frameClass));
    idleFrames[frameClass] = frame->next;
#if JELLOMIX_ASAN
    if (!frame->next) {
        lastIdleFrames[frameClass] = nullptr;
    }
#endif
    return frame;
}

/// Gives the class a block of new idle frames; false when it holds its most already. Out of line,
/// so taking an idle frame stays a few instructions.
[[gnu::noinline]] bool Grow(std::size_t frameClass)
{
    std::size_t& made = framesMade[frameClass];
    const std::size_t count = std::min(std::max(made, MinFramesPerBlock), MaxFramesPerClass - made);
    if (count == 0) {
        return false;
    }
    const std::size_t bytes = FrameBytesOf(frameClass);
    auto* block = static_cast<std::byte*>(::operator new(count * bytes));
    Blocks()[frameClass].push_back({block, block + count * bytes});
    made += count;
    // Last to first, so the list hands the block out in address order.
    for (std::size_t index = count; index-- > 0;) {
        PushIdle(frameClass, block + index * bytes);
    }
    return true;
}

} // namespace

namespace detail {

FrameStoreCounts FrameStoreCountsFor(std::size_t size)
{
    if (size == 0 || size > MaxPooledFrame) {
        return {};
    }
    const std::size_t frameClass = FrameClassOf(size);
    FrameStoreCounts counts;
    counts.made = framesMade[frameClass];
    for (FreeFrame* frame = idleFrames[frameClass]; frame;) {
        ++counts.idle;
        OpenFrame(frame, sizeof(FreeFrame));
        FreeFrame* next = frame->next;
        CloseFrame(frame, sizeof(FreeFrame));
        frame = next;
    }
    return counts;
}

} // namespace detail

void* Routine::promise_type::operator new(std::size_t size)
{
    if (size == 0 || size > MaxPooledFrame) {
        return ::operator new(size);
    }
    const std::size_t frameClass = FrameClassOf(size);
    if (!idleFrames[frameClass] && !Grow(frameClass)) {
        return ::operator new(FrameBytesOf(frameClass));
    }
    return PopIdle(frameClass);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    if (!frame) {
        return;
    }
    if (size == 0 || size > MaxPooledFrame) {
        ::operator delete(frame);
        return;
    }
    const std::size_t frameClass = FrameClassOf(size);
    // Only a full class lends frames from the heap, one by one; they go back to it.
    if (framesMade[frameClass] >= MaxFramesPerClass && !OwnedByBlock(frameClass, frame)) {
        ::operator delete(frame);
        return;
    }
    PushIdle(frameClass, frame);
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

detail::NodeRoutines* RoutineScheduler::ListOf(const Node* owner) const
{
    return detail::ListKeptBy(owner->routineRecord, serial, otherOwners, owner);
}

detail::NodeRoutines& RoutineScheduler::ListFor(const Node* owner)
{
    return detail::ListToKeep(owner->routineRecord, serial, otherOwners, owner);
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
    // Finishing wakes routines that wait on the stopped one, which may start or stop others: the
    // first of the list is taken again each time. Each one stopped leaves the list, new ones join
    // at its end, so this stops them in the order they started, as a walk over the list would.
    while (RoutineEntry* entry = owned->first) {
        if (entry->running) {
            // It ends at its next wait; asking again would change nothing.
            entry->stopRequested = true;
            ReleaseOwner(*entry);
        } else {
            Finish(*entry);
        }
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
    // Only routines waiting now are resumed here; most frames have none.
    const std::size_t count = endOfFrameWaiters > 0 ? entries.size() : 0;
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
    return frameWaiters > 0 || endOfFrameWaiters > 0;
}

void RoutineScheduler::CountWait(RoutineEntry::WaitKind wait, int change)
{
    if (wait == RoutineEntry::WaitKind::Frame) {
        frameWaiters += change;
    } else if (wait == RoutineEntry::WaitKind::EndOfFrame) {
        endOfFrameWaiters += change;
    }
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
    CountWait(entry.wait, +1);
    entry.wakeFrame = frame + 1;
}

void RoutineScheduler::SuspendForEndOfFrame(RoutineEntry& entry)
{
    entry.wait = RoutineEntry::WaitKind::EndOfFrame;
    CountWait(entry.wait, +1);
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
    CountWait(entry.wait, -1);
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
    hasDead = true;
    // A dead entry waits for nothing, whatever its wait still says.
    CountWait(entry.wait, -1);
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
    if (resumeDepth > 0 || !hasDead) {
        return;
    }
    hasDead = false;
    // In order: ids must stay ascending. A reused entry is blanked when it is taken.
    SweepInOrder(entries, spareEntries, SpareEntryLimit, [](RoutineEntry&) {});
}

} // namespace Cordelo::Core
