/*
 * Drives every frame through StepTo; Step, AdvanceBy, AdvanceToNextEvent and RunUntilIdle only
 * choose the time it lands on. The loop owns the node trees, the routines and the tweens, while
 * updateNodes and destroyQueue hold plain pointers that ForgetNode blanks. Nodes queued for
 * destruction and retired scenes are deleted last in the frame, after drawing.
 */
#include "engine/GameLoop.h"

#include "engine/Tween.h"

#include <algorithm>

namespace Cordelo::Core {

namespace {
GameLoop* currentLoop = nullptr;
}

GameLoop::GameLoop() : previous(currentLoop)
{
    currentLoop = this;
    routines = std::make_unique<RoutineScheduler>();
    tweens = std::make_unique<TweenManager>();
    persistentRoot = std::make_unique<Node>("Persistent");
    sceneRoot = std::make_unique<Node>("Scene");
}

GameLoop::~GameLoop()
{
    // The node trees go first, while the routines and tweens still exist for any node destructor
    // that reaches them. reset() nulls sceneRoot before deleting the tree, which is what
    // HasSceneRoot reports meanwhile.
    retiredScenes.clear();
    sceneRoot.reset();
    persistentRoot.reset();
    routines->StopAll();
    tweens.reset();
    routines.reset();
    if (currentLoop == this) {
        currentLoop = previous;
    }
}

GameLoop* GameLoop::Current()
{
    return currentLoop;
}

void GameLoop::ClearScene()
{
    // The old tree stays allocated until FlushDestroyed, so it is switched off here to keep
    // RunUpdates from updating it for the rest of the frame.
    sceneRoot->SetActive(false);
    retiredScenes.push_back(std::move(sceneRoot));
    sceneRoot = std::make_unique<Node>("Scene");
}

void GameLoop::Step(double dt)
{
    StepTo(time + std::max(dt, 0.0));
}

void GameLoop::StepTo(double newTime)
{
    // A newTime in the past gives a zero-length frame, never a step back. The clock moves before
    // onInput runs, so input due at the landing time is read in this frame.
    deltaTime = std::max(newTime - time, 0.0);
    time = std::max(newTime, time);
    ++frame;
    routines->BeginFrame(time, frame);
    if (onInput) {
        onInput();
    }
    routines->RunRoutinePhase();
    tweens->Update(deltaTime);
    RunUpdates(float(deltaTime));
    routines->RunEndOfFramePhase();
    if (onDraw) {
        onDraw();
    }
    FlushDestroyed();
}

void GameLoop::RunUpdates(float dt)
{
    // Nodes may enable or disable updates while updating: walk by index, compact afterwards.
    for (std::size_t index = 0; index < updateNodes.size(); ++index) {
        Node* node = updateNodes[index];
        if (node && node->IsActiveInHierarchy()) {
            node->Update(dt);
        }
    }
    updateNodes.erase(std::remove(updateNodes.begin(), updateNodes.end(), nullptr), updateNodes.end());
}

void GameLoop::FlushDestroyed()
{
    // Destroying a node can queue more (a child's hook destroying a sibling): loop until empty.
    while (!destroyQueue.empty() || !retiredScenes.empty()) {
        retiredScenes.clear();
        std::vector<Node*> queue;
        queue.swap(destroyQueue);
        for (Node* node : queue) {
            // Null when the node was deleted with its parent after it was queued.
            if (!node) {
                continue;
            }
            if (Node* parent = node->Parent()) {
                parent->DetachChild(*node).reset();
            }
        }
    }
}

std::optional<double> GameLoop::NextEventTime() const
{
    std::optional<double> next = routines->NextWakeTime();
    if (auto tweenEnd = tweens->NextEndTime()) {
        // At time 2.0, with a wake at 2.5 and a tween end at 2.3, the tween wins; a frame waiter
        // would bring the result down to about 2.017.
        if (!next || *tweenEnd < *next) {
            next = tweenEnd;
        }
    }
    if (routines->HasFrameWaiters()) {
        const double nextFrame = time + frameStep;
        if (!next || nextFrame < *next) {
            next = nextFrame;
        }
    }
    return next;
}

bool GameLoop::AdvanceToNextEvent()
{
    const std::optional<double> next = NextEventTime();
    if (!next) {
        return false;
    }
    StepTo(std::max(*next, time));
    return true;
}

void GameLoop::AdvanceBy(double seconds)
{
    const double target = time + std::max(seconds, 0.0);
    while (true) {
        const std::optional<double> next = NextEventTime();
        // An event exactly at the target is left to the closing StepTo, so it gets one frame and
        // not two: from 1.0 by 0.5, wakes at 1.2 and 1.5 give frames at 1.2 and 1.5.
        if (!next || *next >= target) {
            break;
        }
        StepTo(std::max(*next, time));
    }
    StepTo(target);
}

bool GameLoop::RunUntilIdle(double limitSeconds)
{
    const double limit = time + limitSeconds;
    while (true) {
        const std::optional<double> next = NextEventTime();
        if (!next) {
            return true;
        }
        // An event exactly on the limit still runs. On false the clock stays at the last frame
        // run, not at the limit.
        if (*next > limit) {
            return false;
        }
        StepTo(std::max(*next, time));
    }
}

void GameLoop::RegisterUpdate(Node& node)
{
    if (std::find(updateNodes.begin(), updateNodes.end(), &node) == updateNodes.end()) {
        updateNodes.push_back(&node);
    }
}

void GameLoop::UnregisterUpdate(Node& node)
{
    // Erasing here would shift later nodes under the index in RunUpdates and make it skip one, so
    // the slot is only blanked.
    std::replace(updateNodes.begin(), updateNodes.end(), &node, static_cast<Node*>(nullptr));
}

void GameLoop::QueueDestroy(Node& node)
{
    destroyQueue.push_back(&node);
}

void GameLoop::ForgetNode(Node& node)
{
    std::replace(updateNodes.begin(), updateNodes.end(), &node, static_cast<Node*>(nullptr));
    std::replace(destroyQueue.begin(), destroyQueue.end(), &node, static_cast<Node*>(nullptr));
}

} // namespace Cordelo::Core
