/*
 * Tests how routines run on the game loop, and how nodes, tweens and resource loading behave with
 * them. A routine runs at once to its first wait when a node starts it; after that the loop
 * resumes it as frames and virtual time advance, until it ends, is stopped, or its owner is
 * disabled or destroyed. Most routine tests write to a journal stamped with frame and time, so one
 * comparison checks both order and timing. Time moves just when a test steps or advances the loop,
 * so nothing here depends on the real clock. The node tests cover the active state, hooks and
 * triggers that routines rely on.
 */
#include "engine/AsyncLoad.h"
#include "engine/GameLoop.h"
#include "engine/Resources.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

// Routines hold this by reference across their waits, so it has to outlive any that may still
// write to it. The loop pointer must be set before the first note.
struct Journal {
    GameLoop* loop = nullptr;
    std::vector<std::string> lines;
    void Note(const std::string& what)
    {
        // Writes the text, the frame number and the time in milliseconds, as in woke@3:300. Adding
        // 0.5 before the cast rounds to the nearest millisecond, so a sum of steps that lands a
        // hair below 0.3 still prints 300.
        lines.push_back(what + "@" + std::to_string(loop->Frame()) + ":" + std::to_string(int(loop->Time() * 1000 + 0.5)));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared first because the two members below are initialized from it: the journal takes its
    // address and the owner is a node in its scene.
    GameLoop loop;
    Journal journal{&loop, {}};
    Node& owner = loop.SceneRoot().CreateChild<Node>("Owner");
};

Routine WaitSeconds(Journal& journal, double seconds)
{
    journal.Note("start");
    co_await WaitForSeconds(seconds);
    journal.Note("woke");
}

Routine WaitFrames(Journal& journal, int frames)
{
    journal.Note("start");
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        journal.Note("frame");
    }
}

Routine Child(Journal& journal)
{
    journal.Note("child-start");
    co_await WaitForSeconds(0.5);
    journal.Note("child-end");
}

// Awaiting the child routine suspends this one until the child has ended, so the last note cannot
// come before the child's.
Routine Parent(Journal& journal)
{
    journal.Note("parent-start");
    co_await Child(journal);
    journal.Note("parent-after-child");
}

Routine EndOfFrame(Journal& journal, Node& node)
{
    co_await WaitForEndOfFrame();
    // The trigger tells whether the node's update had already run when the routine resumed:
    // without it the note would be a bare eof.
    journal.Note(node.LastTrigger().empty() ? "eof" : "eof-after-" + node.LastTrigger());
    co_await WaitForEndOfFrame();
    journal.Note("eof2");
}

Routine Forever(Journal& journal)
{
    while (true) {
        co_await NextFrame();
        journal.Note("tick");
    }
}

} // namespace

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait)
{
    owner.StartRoutine(WaitSeconds(journal, 1.0));
    // The loop has not been stepped, so the note can only come from inside StartRoutine, at frame
    // 0.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start@0:0"}));
}

TEST_F(RoutineTest, WaitForSecondsWakesOnTheFirstFrameAtOrPastItsTime)
{
    struct Case {
        double seconds;
        std::vector<double> frames;
        std::string expectedWake;
    };
    // Each row gives a wait, the frame lengths to step through, and the expected journal line. In
    // the first, time reaches 0.1, 0.2 and 0.3; only the last is at or past 0.25, so the wake is
    // stamped 300 and not 250.
    const std::vector<Case> cases = {
        {0.25, {0.1, 0.1, 0.1}, "woke@3:300"},   // 0.3 is the first frame at or past 0.25
        {0.2, {0.1, 0.1}, "woke@2:200"},         // exactly on time counts
        {0.0, {0.0}, "woke@1:0"},                // a zero wait still yields to the next frame
        {-1.0, {0.016}, "woke@1:16"},            // negative waits behave as zero
    };
    for (const Case& c : cases) {
        // Every case gets its own loop, so that frame and time start from zero.
        GameLoop local;
        Journal localJournal{&local, {}};
        Node& node = local.SceneRoot().CreateChild<Node>();
        node.StartRoutine(WaitSeconds(localJournal, c.seconds));
        for (double dt : c.frames) {
            local.Step(dt);
        }
        // Exactly the start and one wake; this stops the test before the index below if the
        // routine never woke.
        ASSERT_EQ(localJournal.lines.size(), 2u) << "wait " << c.seconds;
        EXPECT_EQ(localJournal.lines[1], c.expectedWake) << "wait " << c.seconds;
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame)
{
    owner.StartRoutine(WaitFrames(journal, 3));
    loop.Step(0.5);
    loop.Step(0.5);
    loop.Step(0.5);
    // One step more than the routine has waits: it has ended by now, so this frame must add no
    // line.
    loop.Step(0.5);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start@0:0", "frame@1:500", "frame@2:1000", "frame@3:1500"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterTheFrameUpdatesAndThenOncePerFrame)
{
    struct Toucher : Node {
        void Update(float) override { SetTrigger("updated"); }
    };
    auto& toucher = loop.SceneRoot().CreateChild<Toucher>();
    toucher.SetUpdateEnabled(true);
    toucher.StartRoutine(EndOfFrame(journal, toucher));
    loop.Step(0.1);
    // A single line also shows that the second wait was not satisfied by the same end of frame as
    // the first.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"eof-after-updated@1:100"}));
    loop.Step(0.1);
    EXPECT_EQ(journal.lines.back(), "eof2@2:200");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInlineAndContinuesWhenItEnds)
{
    owner.StartRoutine(Parent(journal));
    loop.Step(0.5);
    // The child starts in the parent's own first run, at frame 0, and the parent resumes in the
    // very frame where the child ends, with no extra frame between them.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"parent-start@0:0", "child-start@0:0", "child-end@1:500", "parent-after-child@1:500"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutineToEnd)
{
    RoutineHandle slow = owner.StartRoutine(WaitSeconds(journal, 1.0));
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, whereas captures stay in the lambda object, which may be gone by
    // the time the routine resumes.
    auto waiter = [](Journal& j, RoutineHandle other) -> Routine {
        co_await other;
        j.Note("other-done");
    };
    owner.StartRoutine(waiter(journal, slow));
    loop.Step(0.5);
    // Just the start note of the slow routine: the waiter is suspended and has written nothing.
    EXPECT_EQ(journal.lines.size(), 1u);
    loop.Step(0.5);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start@0:0", "woke@2:1000", "other-done@2:1000"}));
    // A handle of a routine that already ended does not wait at all.
    owner.StartRoutine(waiter(journal, slow));
    // No step lies between the start and this check, so the note was written during StartRoutine.
    EXPECT_EQ(journal.lines.back(), "other-done@2:1000");
}

TEST_F(RoutineTest, StoppingByHandleEndsOnlyThatRoutine)
{
    RoutineHandle first = owner.StartRoutine(Forever(journal));
    RoutineHandle second = owner.StartRoutine(WaitFrames(journal, 5));
    loop.Step(0.1);
    first.Stop();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // Drops what both routines wrote in the first frame, so the comparison below sees the second
    // frame alone; a tick there would mean the stopped routine still ran.
    journal.lines.clear();
    loop.Step(0.1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"frame@2:200"}));
    first.Stop(); // stopping twice is harmless
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutinesAndItsChildrens)
{
    Node& child = owner.CreateChild<Node>("Child");
    RoutineHandle mine = owner.StartRoutine(Forever(journal));
    RoutineHandle childs = child.StartRoutine(Forever(journal));
    // The child node's own flag stays on; its routine stops because an ancestor went off.
    owner.SetActive(false);
    EXPECT_FALSE(mine.IsRunning());
    EXPECT_FALSE(childs.IsRunning());
    // An inactive node starts nothing.
    EXPECT_FALSE(child.StartRoutine(Forever(journal)).IsRunning());

    owner.SetActive(true);
    RoutineHandle again = child.StartRoutine(Forever(journal));
    EXPECT_TRUE(again.IsRunning());
    owner.Destroy();
    // Checked before the next step: the routines stop at the call to Destroy, not at some later
    // cleanup.
    EXPECT_FALSE(again.IsRunning());
    loop.Step(0.1);
    EXPECT_EQ(loop.SceneRoot().Find("Owner"), nullptr);
}

namespace {

/// Notes "end NAME" when the routine's frame goes, however it ends.
struct EndNote {
    // Held by reference, so the list must outlive the routine's frame, whose destruction writes to
    // it.
    std::vector<std::string>& notes;
    std::string name;
    // Destroying a suspended coroutine destroys its locals, so this runs when the routine is
    // stopped at a wait as well as when it finishes.
    ~EndNote() { notes.push_back("end " + name); }
};

Routine NotedForever(std::vector<std::string>& notes, std::string name)
{
    EndNote end{notes, std::move(name)};
    // Reads the name from the note object, because the parameter has just been moved from.
    notes.push_back("start " + end.name);
    while (true) {
        co_await NextFrame();
    }
}

} // namespace

TEST_F(RoutineTest, StoppingAnOwnersRoutinesStopsThoseItsStopsStartInTheOrderStarted)
{
    std::vector<std::string> notes;
    RoutineHandle first = owner.StartRoutine(NotedForever(notes, "r1"));
    owner.StartRoutine(NotedForever(notes, "r2"));
    RoutineHandle third = owner.StartRoutine(NotedForever(notes, "r3"));
    // Another node's routine waits for the first; when it ends, it stops the third and starts a
    // fourth on the same owner, which must be stopped too.
    Node& watcher = loop.SceneRoot().CreateChild<Node>("Watcher");
    auto watch = [](std::vector<std::string>& n, RoutineHandle awaited, RoutineHandle toStop, Node& on) -> Routine {
        co_await awaited;
        n.push_back("watcher woke");
        toStop.Stop();
        on.StartRoutine(NotedForever(n, "r4"));
    };
    // The watcher belongs to another node, so stopping the owner's routines does not stop it
    // directly; it wakes because the routine it awaits has ended.
    watcher.StartRoutine(watch(notes, first, third, owner));
    loop.Step(0.1);
    // Drops the three start notes, leaving only what the stop itself causes.
    notes.clear();

    owner.StopAllRoutines();
    // Stopping r1 wakes the watcher at once, in the middle of the sweep. It ends r3 and starts r4,
    // then the sweep goes on with r2, finds r3 already gone, and ends r4 last. A sweep over a list
    // fixed beforehand would miss r4, and could touch r3 after its end.
    EXPECT_EQ(notes, (std::vector<std::string>{"end r1", "watcher woke", "end r3", "start r4", "end r2", "end r4"}));
    EXPECT_EQ(loop.Routines().RunningCount(), 0u);
    // A node that owns nothing, asked again, changes nothing.
    owner.StopAllRoutines();
    EXPECT_EQ(notes.size(), 6u);
}

// Whether a routine waits for a frame or its end is counted as waits begin and end; the count
// must follow every way a wait ends.
TEST_F(RoutineTest, FrameWaitersAreKnownAfterEveryWayAWaitEnds)
{
    auto endOfFrameForever = []() -> Routine {
        while (true) {
            co_await WaitForEndOfFrame();
        }
    };
    // Takes a pointer because the handle does not exist yet when the routine begins: StartRoutine
    // runs it to its first wait and only then returns the handle. By the time the first frame wait
    // is over, the caller has assigned it.
    auto stopsItselfAfterAFrame = [](RoutineHandle* self) -> Routine {
        co_await NextFrame();
        // Stopping from inside does not cut the routine short here; it runs on to the next wait
        // and ends there, so that wait must not be counted.
        self->Stop();
        co_await NextFrame();
    };
    auto failsAfterAFrame = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken effect");
    };
    auto waitsForAnother = [](RoutineHandle other) -> Routine {
        co_await other;
        co_await WaitForEndOfFrame();
    };
    // Both handles live outside the steps because a later step, or a routine resumed by it, uses
    // what an earlier one stored.
    RoutineHandle handle;
    RoutineHandle self;
    struct Step {
        std::string what;
        std::function<void()> act;
        bool frameWaiters;
    };
    // The steps share one loop and one owner and build on each other, so they cannot be reordered.
    // The five-second wait from the first step stays pending beneath the next ones, which shows
    // that a timed wait does not count as a frame wait.
    const std::vector<Step> steps = {
        {"a routine waits for seconds", [&] { owner.StartRoutine(WaitSeconds(journal, 5.0)); }, false},
        {"one waits for two frames", [&] { handle = owner.StartRoutine(WaitFrames(journal, 2)); }, true},
        {"after its first frame", [&] { loop.Step(0.1); }, true},
        {"after its second it ends", [&] { loop.Step(0.1); }, false},
        {"one waits for the ends of frames", [&] { handle = owner.StartRoutine(endOfFrameForever()); }, true},
        {"a frame goes by", [&] { loop.Step(0.1); }, true},
        {"it is stopped by its handle", [&] { handle.Stop(); }, false},
        {"another waits for the end of a frame", [&] { owner.StartRoutine(endOfFrameForever()); }, true},
        {"its owner is disabled", [&] { owner.SetActive(false); }, false},
        {"the owner comes back with one that stops itself", [&] {
             owner.SetActive(true);
             self = owner.StartRoutine(stopsItselfAfterAFrame(&self));
         }, true},
        {"it stops itself at its next wait", [&] { loop.Step(0.1); }, false},
        {"one fails after a frame", [&] { owner.StartRoutine(failsAfterAFrame()); }, true},
        {"its failure ends it", [&] { loop.Step(0.1); }, false},
        {"one waits for another that waits for seconds", [&] {
             // The wake time of 0.05 falls within the next step of 0.1. The routine waiting on
             // this handle then resumes and asks for the end of that same frame, which still
             // serves it, so no frame waiter is left after the step.
             handle = owner.StartRoutine(WaitSeconds(journal, 0.05));
             owner.StartRoutine(waitsForAnother(handle));
         }, false},
        {"the other ends, so it waits for the end of the frame", [&] { loop.Step(0.1); }, false},
        {"its owner is destroyed while one waits for the end of a frame", [&] {
             owner.StartRoutine(endOfFrameForever());
             // Comes last because the owner is not usable afterwards.
             owner.Destroy();
         }, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(loop.Routines().HasFrameWaiters(), step.frameWaiters) << step.what;
    }
}

TEST_F(RoutineTest, ARoutineThatStopsItselfRunsOnToItsNextWaitAndNoFurther)
{
    auto selfStopping = [](Journal& j, Node& node) -> Routine {
        // Turns off the routine's own owner while the routine is executing. A coroutine may only
        // be destroyed while suspended, so its frame has to last until the next wait.
        node.SetActive(false);
        j.Note("after-disable");
        co_await NextFrame();
        j.Note("never");
    };
    owner.StartRoutine(selfStopping(journal, owner));
    loop.Step(0.1);
    // The note after the disable is kept, at frame 0, and the step that followed added nothing.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"after-disable@0:0"}));
    EXPECT_EQ(loop.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithoutCrossingTheLoop)
{
    auto throwing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken data");
    };
    RoutineHandle handle = owner.StartRoutine(throwing());
    // The exception is thrown while the loop is resuming the routine; letting it through would
    // abort the frame for everything else in it.
    EXPECT_NO_THROW(loop.Step(0.1));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, VirtualClockJumpsStraightToTheNextWakeUp)
{
    owner.StartRoutine(WaitSeconds(journal, 2.5));
    owner.StartRoutine(WaitSeconds(journal, 0.75));
    ASSERT_TRUE(loop.NextEventTime().has_value());
    EXPECT_DOUBLE_EQ(*loop.NextEventTime(), 0.75);
    EXPECT_TRUE(loop.AdvanceToNextEvent());
    // The clock lands on the wake time itself in one frame, rather than passing through ordinary
    // frames on the way.
    EXPECT_EQ(journal.lines.back(), "woke@1:750");
    EXPECT_TRUE(loop.AdvanceToNextEvent());
    EXPECT_EQ(journal.lines.back(), "woke@2:2500");
    // Both waits are over, so there is no event left to move to, and running until idle succeeds
    // at once.
    EXPECT_FALSE(loop.AdvanceToNextEvent());
    EXPECT_TRUE(loop.RunUntilIdle());
}

TEST_F(RoutineTest, AdvanceByStopsAtEveryEventAndLandsOnTheTarget)
{
    auto chain = [](Journal& j) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await WaitForSeconds(1.0);
            j.Note("step");
        }
    };
    owner.StartRoutine(chain(journal));
    loop.AdvanceBy(2.5);
    // Each wait starts when the previous one wakes, so the wakes fall at 1, 2 and 3 seconds. One
    // single step of 2.5 would have produced a lone note at 2500; stopping at the events gives two
    // on time, and the third remains pending.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"step@1:1000", "step@2:2000"}));
    EXPECT_DOUBLE_EQ(loop.Time(), 2.5);
}

TEST_F(RoutineTest, FrameWaitersMakeTheNextFrameTheNextEvent)
{
    owner.StartRoutine(WaitFrames(journal, 2));
    // The loop is still at time zero, so the next event lies exactly one frame step ahead.
    EXPECT_NEAR(*loop.NextEventTime(), loop.frameStep, 1e-12);
    EXPECT_TRUE(loop.RunUntilIdle());
    // The start note and two frames.
    EXPECT_EQ(journal.lines.size(), 3u);
}

TEST(Node, FindsByNameAndPathAndComputesWorldTransforms)
{
    GameLoop loop;
    Node& board = loop.SceneRoot().CreateChild<Node>("Board");
    board.localPosition = {10, 20};
    board.localScale = {2, 2};
    Node& cell = board.CreateChild<Node>("Cell");
    cell.localPosition = {1, 1};
    EXPECT_EQ(loop.SceneRoot().Find("Cell"), &cell);
    EXPECT_EQ(loop.SceneRoot().Find("Board/Cell"), &cell);
    // The path is followed from parent to child, so the reversed one finds nothing even though
    // both names exist.
    EXPECT_EQ(loop.SceneRoot().Find("Cell/Board"), nullptr);
    // The parent's scale applies to the local offset before its position is added: 10 + 2 * 1 = 12
    // and 20 + 2 * 1 = 22.
    EXPECT_EQ(cell.WorldPosition(), (Vec2{12, 22}));
    cell.SetWorldPosition({14, 26});
    // Setting the world position runs the same sum backwards: (14 - 10) / 2 = 2 and (26 - 20) / 2
    // = 3.
    EXPECT_EQ(cell.localPosition, (Vec2{2, 3}));
}

TEST(Node, EnableAndDisableHooksFollowTheHierarchy)
{
    struct Counting : Node {
        int enabled = 0;
        int disabled = 0;
        void OnEnable() override { ++enabled; }
        void OnDisable() override { ++disabled; }
    };
    GameLoop loop;
    Node& parent = loop.SceneRoot().CreateChild<Node>("Parent");
    auto& child = parent.CreateChild<Counting>();
    auto& hidden = parent.CreateChild<Counting>();
    hidden.SetActive(false);
    EXPECT_EQ(hidden.disabled, 1);
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(child.disabled, 1);
    // The single count comes from the parent's return; creating the child under an active parent
    // did not add one.
    EXPECT_EQ(child.enabled, 1);
    // A child that was off itself hears nothing from its parent's changes.
    EXPECT_EQ(hidden.disabled, 1);
    EXPECT_EQ(hidden.enabled, 0);
    // Moving a node under an inactive parent disables it.
    Node& off = loop.SceneRoot().CreateChild<Node>("Off");
    off.SetActive(false);
    child.SetParent(off);
    EXPECT_EQ(child.disabled, 2);
    EXPECT_FALSE(child.IsActiveInHierarchy());
}

// What IsActiveInHierarchy must answer: the node and every ancestor active. The node keeps the
// answer instead of walking up, so every change of a flag or a parent anywhere above must reach it.
bool ActiveUpToTheRoot(const Node& node)
{
    // Starts at the node itself and ends at a null parent, so a detached node is judged by its own
    // subtree's top. This slow walk is the reference that the kept answer is compared with.
    for (const Node* up = &node; up; up = up->Parent()) {
        if (!up->IsActiveSelf()) {
            return false;
        }
    }
    return true;
}

TEST(Node, ActiveInHierarchyFollowsEveryChangeAbove)
{
    GameLoop loop;
    Node& root = loop.SceneRoot();
    Node& a = root.CreateChild<Node>("A");
    Node& b = a.CreateChild<Node>("B");
    Node& c = b.CreateChild<Node>("C");
    Node& d = c.CreateChild<Node>("D");
    Node& e = root.CreateChild<Node>("E");
    Node& f = e.CreateChild<Node>("F");
    // Owns the detached subtree between two steps, so the pointers to it in the list below stay
    // valid while it has no parent.
    std::unique_ptr<Node> held;
    const std::vector<Node*> nodes{&a, &b, &c, &d, &e, &f};

    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    // Each step starts from the state the previous one left, so inserting or moving one changes
    // what the later ones test.
    const std::vector<Step> steps{
        {"an ancestor two levels up goes off", [&] { a.SetActive(false); }},
        {"a node under an inactive ancestor goes off and on", [&] { c.SetActive(false); c.SetActive(true); }},
        {"a node under an inactive ancestor goes off", [&] { c.SetActive(false); }},
        {"the ancestor comes back while a node below stays off", [&] { a.SetActive(true); }},
        {"the node below comes back", [&] { c.SetActive(true); }},
        {"a parent goes off", [&] { e.SetActive(false); }},
        {"a subtree moves under the inactive parent", [&] { c.SetParent(f); }},
        {"the subtree moves back under an active parent", [&] { c.SetParent(b); }},
        {"the subtree moves under the inactive parent again", [&] { c.SetParent(e); }},
        {"the subtree is detached from the inactive parent", [&] { held = e.DetachChild(c); }},
        {"the detached subtree joins an active parent", [&] { b.AddChild(std::move(held)); }},
        {"the parent comes back", [&] { e.SetActive(true); }},
        {"a subtree off itself moves under an inactive parent and comes on there",
         [&] {
             // The order matters: the node comes on while an ancestor is still off, so its own
             // flag changes but it must keep answering inactive until the next step turns that
             // ancestor on.
             c.SetActive(false);
             e.SetActive(false);
             c.SetParent(f);
             c.SetActive(true);
         }},
        {"the parent above it comes back", [&] { e.SetActive(true); }},
    };
    for (const Step& step : steps) {
        step.apply();
        for (const Node* node : nodes) {
            // All six nodes are checked after every step, so a change that fails to reach a
            // descendant, or spills into another branch, shows at once.
            EXPECT_EQ(node->IsActiveInHierarchy(), ActiveUpToTheRoot(*node)) << node->name << " after: " << step.what;
        }
    }
}

TEST(Node, HooksSeeTheWholeSubtreeActiveWhileItTurnsOnOrOff)
{
    // A parent's hooks reach into its children (a piece starts its parts' routines when it comes
    // on): the children must already answer active when the parent's enable hook runs, and still
    // answer active when its disable hook runs.
    struct Watching : Node {
        Node* part = nullptr;
        std::vector<std::string> seen;
        void OnEnable() override { seen.push_back(std::string("enable:") + (part->IsActiveInHierarchy() ? "on" : "off")); }
        void OnDisable() override { seen.push_back(std::string("disable:") + (part->IsActiveInHierarchy() ? "on" : "off")); }
    };
    GameLoop loop;
    Node& holder = loop.SceneRoot().CreateChild<Node>("Holder");
    auto& piece = holder.CreateChild<Watching>();
    // Set before the first change of state, because both hooks dereference it.
    piece.part = &piece.CreateChild<Node>("Part");
    piece.SetActive(false);
    piece.SetActive(true);
    // The same two hooks are now driven by an ancestor rather than the node's own flag, and must
    // see the same thing.
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_EQ(piece.seen, (std::vector<std::string>{"disable:on", "enable:on", "disable:on", "enable:on"}));
}

TEST(Node, TriggersAreRecorded)
{
    GameLoop loop;
    Node& piece = loop.SceneRoot().CreateChild<Node>();
    piece.SetTrigger("Kill");
    piece.SetTrigger("Reset");
    piece.SetTrigger("Kill");
    // Firings are counted over the whole log; the Reset between them does not break the count.
    EXPECT_EQ(piece.TriggerCount("Kill"), 2);
    EXPECT_EQ(piece.LastTrigger(), "Kill");
}

TEST(Node, EachNodeKeepsItsOwnTriggersThoughTheirNamesAreShared)
{
    GameLoop loop;
    Node& first = loop.SceneRoot().CreateChild<Node>();
    Node& second = loop.SceneRoot().CreateChild<Node>();
    EXPECT_EQ(first.LastTrigger(), "");
    first.SetTrigger("Pressed");
    first.SetTrigger("Selected");
    second.SetTrigger("Selected");
    second.SetTrigger("Pressed");
    EXPECT_EQ(first.LastTrigger(), "Selected");
    EXPECT_EQ(second.LastTrigger(), "Pressed");

    // Taking back drops the latest firing of that name on that node only.
    first.ResetTrigger("Selected");
    // With its latest entry taken back, the log's last trigger is the one before it.
    EXPECT_EQ(first.LastTrigger(), "Pressed");
    EXPECT_EQ(first.TriggerCount("Selected"), 0);
    EXPECT_EQ(second.TriggerCount("Selected"), 1);

    // A name nobody ever fired is counted as none and taken back as nothing.
    second.ResetTrigger("NeverFiredAnywhere");
    EXPECT_EQ(second.TriggerCount("NeverFiredAnywhere"), 0);
    EXPECT_EQ(second.LastTrigger(), "Pressed");

    // A long game keeps the newest half of the log when it fills, never the oldest.
    for (int index = 0; index < 300; ++index) {
        // Even indexes fire Kill and odd ones Falling, so the last of the 300, index 299, is
        // Falling.
        second.SetTrigger(index % 2 == 0 ? "Kill" : "Falling");
    }
    EXPECT_EQ(second.TriggerCount("Pressed"), 0);
    // The log held 2 entries before the loop, so 302 were fired in total. With 174 left, 128 were
    // dropped from the old end: one halving of a log of 256, and 128 + 46 = 174. Changing the
    // log's size changes this number.
    EXPECT_EQ(second.TriggerCount("Kill") + second.TriggerCount("Falling"), 174);
    EXPECT_EQ(second.LastTrigger(), "Falling");
}

TEST(Node, ClearingTheSceneFromItsOwnRoutineIsSafe)
{
    GameLoop loop;
    Node& node = loop.SceneRoot().CreateChild<Node>("Old");
    auto change = [](GameLoop& l) -> Routine {
        co_await NextFrame();
        // Clears the scene that holds the routine's own node while the routine is running. The
        // wait after it is where the stopped routine ends.
        l.ClearScene();
        co_await NextFrame();
    };
    node.StartRoutine(change(loop));
    loop.Step(0.1);
    // Would resume the routine past its second wait if it were still listed.
    loop.Step(0.1);
    EXPECT_EQ(loop.SceneRoot().Find("Old"), nullptr);
    EXPECT_EQ(loop.Routines().RunningCount(), 0u);
}

TEST(Node, DestroyedAfterANewerLoopStartedItStopsWhatItPlaysInItsOwnLoop)
{
    // A loop replaced by a newer one takes its nodes down while the newer one is current: each
    // node's routines and tweens are listed with the node, and must leave the older loop's
    // lists with it, or that loop's next frame or its own end reaches into the freed node.
    auto older = std::make_unique<GameLoop>();
    Journal journal{older.get(), {}};
    // Held by the test rather than by a scene, so it can be freed at a chosen moment, while the
    // newer loop exists.
    auto node = std::make_unique<Node>("Old");
    const RoutineHandle routine = node->StartRoutine(Forever(journal));
    const TweenId tween = older->Tweens().MoveTo(*node, {5.0f, 5.0f}, 1.0);
    // This tween has no node as its target; SetOwner is its one tie to the node, so it covers a
    // different link than the move above.
    const TweenId owned = older->Tweens().Value(0.0f, 1.0f, 1.0, Ease::Linear, [](float) {}).SetOwner(*node);
    {
        GameLoop newer;
        node.reset();
        EXPECT_FALSE(older->Routines().IsRunning(routine.Id()));
        EXPECT_FALSE(older->Tweens().IsActive(tween));
        EXPECT_FALSE(older->Tweens().IsActive(owned));
    }
    // Stepping the older loop after the node is gone would touch freed memory if an entry had
    // stayed in its lists.
    older->Step(0.5);
    EXPECT_EQ(older->Routines().RunningCount(), 0u);
    EXPECT_EQ(older->Tweens().ActiveCount(), 0u);
    older.reset();
}

TEST(AsyncLoad, ReadsOneResourcePerFrameInOrderAndReportsMissingOnes)
{
    GameLoop loop;
    Node& owner = loop.SceneRoot().CreateChild<Node>();
    // Overlays supply the texts, so the test needs no files on disk.
    Resources::SetOverlay("Test/A", "alpha");
    Resources::SetOverlay("Test/B", "beta");
    std::vector<std::string> seen;
    // The loading routine gets a pointer to this and updates it across frames, so it must outlive
    // the routine.
    LoadProgress progress;
    owner.StartRoutine(LoadTextsAsync(
        {"Test/A", "Test/Missing", "Test/B"},
        [&](const std::string& path, std::optional<std::string> text) { seen.push_back(path + "=" + text.value_or("-")); },
        &progress));
    EXPECT_EQ(seen.size(), 1u); // the first one arrives at once, the rest one per frame
    loop.Step(0.016);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(progress.done);
    EXPECT_TRUE(loop.RunUntilIdle());
    // The missing resource still takes its turn and reaches the callback, with no text, which
    // prints as a dash; it does not end the load.
    EXPECT_EQ(seen, (std::vector<std::string>{"Test/A=alpha", "Test/Missing=-", "Test/B=beta"}));
    EXPECT_TRUE(progress.done);
    EXPECT_FLOAT_EQ(progress.Fraction(), 1.0f);
    // Overlays are process-wide and would otherwise be seen by later tests.
    Resources::ClearOverlays();
}
