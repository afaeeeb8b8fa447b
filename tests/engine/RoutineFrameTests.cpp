// The store that routine frames come from: a frame goes back to the class of its size and is lent
// again from there, a class grows in blocks without frames overlapping, sizes past the classes
// and frames past a class's room are the heap's, and a frame used after its routine ended is
// still caught by the address sanitizer.

#include "engine/GameLoop.h"
#include "engine/Node.h"
#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Cordelo::Core;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

void* TakeFrame(std::size_t size) { return Routine::promise_type::operator new(size); }
void GiveBack(void* frame, std::size_t size) { Routine::promise_type::operator delete(frame, size); }

/// Frames lent out of the store, over every size it keeps.
std::size_t FramesLent()
{
    std::size_t lent = 0;
    for (std::size_t size = 64; size <= 4096; size += 64) {
        const detail::FrameStoreCounts counts = detail::FrameStoreCountsFor(size);
        lent += counts.made - counts.idle;
    }
    return lent;
}

TEST(RoutineFrames, AFrameGoesBackToTheClassOfItsSizeAndSizesPastTheClassesToTheHeap)
{
    struct Case {
        std::size_t size;
        std::size_t sameClass; ///< another size of the same class
        bool stored;
    };
    const Case cases[] = {
        {1, 64, true}, {64, 33, true}, {65, 128, true}, {1000, 961, true}, {4096, 4033, true},
        {4097, 5000, false}, {100000, 100001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const detail::FrameStoreCounts before = detail::FrameStoreCountsFor(c.size);
        void* frame = TakeFrame(c.size);
        // The whole size is the routine's: a frame shorter than asked would run into the next.
        std::memset(frame, 0xA5, c.size);
        const detail::FrameStoreCounts lent = detail::FrameStoreCountsFor(c.size);
        EXPECT_EQ(lent.made - lent.idle, before.made - before.idle + (c.stored ? 1 : 0));
        GiveBack(frame, c.size);
        const detail::FrameStoreCounts back = detail::FrameStoreCountsFor(c.sameClass);
        EXPECT_EQ(back.made - back.idle, before.made - before.idle);
        if (c.stored) {
            EXPECT_GT(back.idle, 0u);
            // Lent again to a frame of the same class, not made anew.
            void* again = TakeFrame(c.sameClass);
            EXPECT_EQ(detail::FrameStoreCountsFor(c.size).made, back.made);
            GiveBack(again, c.sameClass);
        } else {
            EXPECT_EQ(back.made, 0u);
            EXPECT_EQ(back.idle, 0u);
        }
    }
}

TEST(RoutineFrames, AClassGrowsInBlocksOfFramesThatDoNotOverlapAndKeepsTheirNumberBounded)
{
    // Far more at once than a class keeps: past its room, frames come from the heap and go back
    // to it, while the frames of its blocks stay in the store.
    constexpr std::size_t Size = 200;
    constexpr std::size_t Count = 3000;
    const std::size_t otherClassMade = detail::FrameStoreCountsFor(1500).made;
    std::vector<unsigned char*> frames;
    for (std::size_t index = 0; index < Count; ++index) {
        frames.push_back(static_cast<unsigned char*>(TakeFrame(Size)));
        std::memset(frames.back(), int(index % 251), Size);
    }
    for (std::size_t index = 0; index < Count; ++index) {
        const unsigned char* frame = frames[index];
        const bool intact = frame[0] == index % 251 && frame[Size - 1] == index % 251;
        EXPECT_TRUE(intact) << "frame " << index << " was written over by another";
    }
    const detail::FrameStoreCounts grown = detail::FrameStoreCountsFor(Size);
    EXPECT_GT(grown.made, 0u);
    EXPECT_LT(grown.made, Count);
    EXPECT_EQ(grown.idle, 0u);
    EXPECT_EQ(detail::FrameStoreCountsFor(1500).made, otherClassMade);
    for (unsigned char* frame : frames) {
        GiveBack(frame, Size);
    }
    const detail::FrameStoreCounts back = detail::FrameStoreCountsFor(Size);
    EXPECT_EQ(back.made, grown.made);
    EXPECT_EQ(back.idle, back.made);
}

Routine WaitAndAwait()
{
    co_await WaitForSeconds(10.0);
}

Routine Nested()
{
    co_await WaitAndAwait();
    co_await NextFrame();
}

TEST(RoutineFrames, TheFramesOfRoutinesStoppedWithTheirNodeGoBackAndAreLentAgain)
{
    GameLoop loop;
    const std::size_t lentBefore = FramesLent();
    auto node = std::make_unique<Node>("Owner");
    node->StartRoutine(Nested());
    node->StartRoutine(WaitAndAwait());
    loop.Step(0.1);
    // Two routines, one of them waiting in a child.
    EXPECT_EQ(FramesLent(), lentBefore + 3);
    node.reset();
    EXPECT_EQ(FramesLent(), lentBefore);
    EXPECT_EQ(loop.Routines().RunningCount(), 0u);

    // The stopped routines' frames serve the next ones, which run as a first one would.
    Node& next = loop.SceneRoot().CreateChild<Node>("Next");
    const RoutineHandle again = next.StartRoutine(Nested());
    EXPECT_TRUE(again.IsRunning());
    loop.AdvanceBy(10.5);
    EXPECT_FALSE(again.IsRunning());
    EXPECT_EQ(FramesLent(), lentBefore);
}

TEST(RoutineFrames, AFrameUsedAfterItsRoutineEndedIsCaughtByTheAddressSanitizer)
{
    if (!AddressSanitizer) {
        GTEST_SKIP() << "only the address sanitizer sees into the store's idle frames";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* frame = static_cast<volatile unsigned char*>(TakeFrame(300));
            frame[0] = 1;
            GiveBack(const_cast<unsigned char*>(frame), 300);
            frame[100] = 2;
        },
        "use-after-poison");
}

} // namespace
