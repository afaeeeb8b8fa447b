/*
 * Exercises a pool that is itself a scene node: idle copies wait as its inactive children, are
 * handed out active, and come back last in, first out. A taken copy may be moved elsewhere in the
 * tree; returning it puts it back under the pool, switches it off and stops its tweens. Handles
 * turn empty once their copy is returned or destroyed, even when the same object is handed out
 * again. Time passes only through AdvanceBy, so the timed cases do not depend on the real clock.
 */
#include "engine/GameLoop.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

class Spark : public PooledObject {
public:
    using PooledObject::PooledObject;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    GameLoop loop;
    int made = 0;
    // Must stay the last member: its initializer uses loop, and the factory counts with made. The
    // loop's scene tree owns the pool, so the fixture holds only a reference. The 3 is the initial
    // size, which tests may change through initialSize before the first use.
    ObjectPool& pool = loop.SceneRoot().CreateChild<ObjectPool>("Sparks", [this] {
        return std::make_unique<Spark>("Spark" + std::to_string(made++));
    }, 3);
};

TEST_F(ObjectPoolTest, InitializeMakesIdleInactiveChildrenWithoutEnablingThem)
{
    pool.Initialize();
    // The second call must add nothing: there are still three copies, not six.
    pool.Initialize();
    ASSERT_EQ(pool.Copies().size(), 3u);
    EXPECT_EQ(pool.IdleCount(), 3);
    for (PooledObject* copy : pool.Copies()) {
        EXPECT_EQ(copy->Parent(), &pool);
        EXPECT_FALSE(copy->IsActiveSelf());
        EXPECT_EQ(copy->pool, &pool);
        EXPECT_EQ(static_cast<Spark*>(copy)->enables, 0);
    }
}

TEST_F(ObjectPoolTest, HandsOutTheLastReturnedCopyFirst)
{
    pool.Initialize();
    PooledObject& a = pool.GetObject();
    PooledObject& b = pool.GetObject();
    PooledObject& c = pool.GetObject();
    EXPECT_TRUE(a.IsActiveInHierarchy());
    EXPECT_NE(&a, &b);
    pool.ReturnObject(a);
    // Returned in the order a, c, so c is handed out first and then a. With b never returned, all
    // three are active again at the end.
    c.ReturnToPool();
    EXPECT_EQ(&pool.GetObject(), &c);
    EXPECT_EQ(&pool.GetObject(), &a);
    EXPECT_EQ(pool.ActiveCount(), 3);
}

TEST_F(ObjectPoolTest, GrowsByOneWhenDry)
{
    pool.initialSize = 1;
    pool.Initialize();
    PooledObject& first = pool.GetObject();
    PooledObject& grown = pool.GetObject();
    EXPECT_NE(&first, &grown);
    EXPECT_EQ(pool.Copies().size(), 2u);
    EXPECT_EQ(grown.Parent(), &pool);
    EXPECT_TRUE(grown.IsActiveInHierarchy());
    // One enable comes from the hand-out; making the copy on demand must not add another.
    EXPECT_EQ(static_cast<Spark&>(grown).enables, 1);
}

TEST_F(ObjectPoolTest, ReturningTwiceKeepsTheCopyOnce)
{
    // With no copies prepared and no Initialize call, GetObject has to make the first copy itself.
    pool.initialSize = 0;
    PooledObject& copy = pool.GetObject();
    // Compared as a difference, so disables that happened before the return do not matter.
    const int disablesBefore = static_cast<Spark&>(copy).disables;
    pool.ReturnObject(copy);
    copy.ReturnToPool();
    EXPECT_EQ(pool.IdleCount(), 1);
    EXPECT_EQ(static_cast<Spark&>(copy).disables, disablesBefore + 1);
    PooledObject& first = pool.GetObject();
    PooledObject& second = pool.GetObject();
    // Had the second return listed the copy as idle twice, both calls would give the same object.
    EXPECT_NE(&first, &second);
}

TEST_F(ObjectPoolTest, ReturnBringsAMovedCopyBackInactiveAndStopsItsTweens)
{
    Node& board = loop.SceneRoot().CreateChild<Node>("Board");
    PooledObject& copy = pool.GetObject();
    copy.SetParent(board);
    int completed = 0;
    loop.Tweens().MoveLocal(copy, {5.0f, 5.0f}, 1.0).OnComplete([&] { ++completed; });
    // Stops halfway through the one-second move. The further full second after the return would
    // have finished the tween, so an unchanged position and no completion call show that it was
    // stopped.
    loop.AdvanceBy(0.5);
    const Vec2 whereReturned = copy.localPosition;
    pool.ReturnObject(copy);
    loop.AdvanceBy(1.0);
    EXPECT_EQ(copy.Parent(), &pool);
    EXPECT_FALSE(copy.IsActiveSelf());
    EXPECT_EQ(copy.localPosition, whereReturned);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(board.Children().empty());
}

TEST_F(ObjectPoolTest, ResetReturnsEveryHandedOutCopy)
{
    pool.Initialize();
    pool.GetObject();
    pool.GetObject();
    pool.Reset();
    EXPECT_EQ(pool.ActiveCount(), 0);
    EXPECT_EQ(pool.IdleCount(), 3);
}

TEST_F(ObjectPoolTest, HandleTurnsEmptyOnReturnAndStaysEmptyWhenTheCopyIsReused)
{
    pool.initialSize = 1;
    pool.Initialize();
    PoolHandle<Spark> handle = pool.Take<Spark>();
    ASSERT_TRUE(handle);
    Spark* copy = handle.Get();
    const std::uint32_t generation = copy->Generation();
    copy->ReturnToPool();
    EXPECT_FALSE(handle);
    // The return raises the generation by one, which tells a later use of the same object from
    // this one.
    EXPECT_EQ(copy->Generation(), generation + 1);
    PoolHandle<Spark> again = pool.Take<Spark>();
    EXPECT_EQ(again.Get(), copy);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(PoolHandle<Spark>(*static_cast<Spark*>(pool.Copies().front())) && !copy->IsTaken());
}

TEST_F(ObjectPoolTest, HandleOutlivesItsPoolAndItsCopy)
{
    Node& board = loop.SceneRoot().CreateChild<Node>("Board");
    PoolHandle<Spark> handle = pool.Take<Spark>();
    handle->SetParent(board);
    // DetachChild hands over ownership, so reset destroys the pool at once. The copy survives
    // because it was moved under the board first, and its pool pointer is cleared rather than left
    // dangling.
    loop.SceneRoot().DetachChild(pool).reset();
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->pool, nullptr);
    handle->ReturnToPool(); // no pool any more: nothing happens
    EXPECT_TRUE(handle->IsActiveSelf());
    board.DetachChild(*handle).reset();
    EXPECT_FALSE(handle);
}

TEST(AutoKillPooled, GoesBackAfterItsTimeCountingFromEachEnable)
{
    GameLoop loop;
    ObjectPool& pool = loop.SceneRoot().CreateChild<ObjectPool>("Explosions", [] {
        auto effect = std::make_unique<AutoKillPooled>("Explosion");
        effect->time = 0.5;
        return effect;
    }, 1);
    pool.Initialize();
    PoolHandle<AutoKillPooled> effect = pool.Take<AutoKillPooled>();
    loop.AdvanceBy(0.25);
    // The count restarts after 0.25 seconds. The next 0.4 make 0.65 since the hand-out but only
    // 0.4 since the last enable, so the effect is still out; another 0.1 reaches its 0.5.
    effect->SetActive(false); // a disabled effect starts counting again when enabled
    effect->SetActive(true);
    loop.AdvanceBy(0.4);
    EXPECT_TRUE(effect);
    loop.AdvanceBy(0.1);
    EXPECT_FALSE(effect);
    EXPECT_EQ(pool.IdleCount(), 1);

    // The pool has one copy, so this is the same effect again, and it must count from zero: out at
    // 0.49, back at 0.5.
    PoolHandle<AutoKillPooled> next = pool.Take<AutoKillPooled>();
    loop.AdvanceBy(0.49);
    EXPECT_TRUE(next);
    loop.AdvanceBy(0.01);
    EXPECT_FALSE(next);
}

} // namespace
