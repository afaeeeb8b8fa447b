#pragma once
// The frame loop. One Step(dt) runs a frame: input, routines, tweens, node updates, end-of-frame
// routines, drawing. A real-time driver calls Step with the measured frame time; tests and tools
// drive a virtual clock that can jump straight to the next pending wait or tween end.

#include "engine/Node.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Cordelo::Core {

class TweenManager;

class GameLoop {
public:
    GameLoop();
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    /// The loop most recently created and still alive, or null.
    static GameLoop* Current();

    /// Runs one frame of `deltaTime` seconds (negative values count as 0).
    void Step(double deltaTime);

    double Time() const { return time; }
    double DeltaTime() const { return deltaTime; }
    std::uint64_t Frame() const { return frame; }

    /// Root of the current scene's nodes; replaced on a scene change.
    Node& SceneRoot() { return *sceneRoot; }
    /// False while the loop takes its nodes down (a node's destructor may still ask).
    bool HasSceneRoot() const { return sceneRoot != nullptr; }
    /// Root of the nodes that survive scene changes (managers, music).
    Node& PersistentRoot() { return *persistentRoot; }
    /// Starts an empty scene root at once; the old one is destroyed at the end of the frame, so a
    /// scene's own routine may ask for the change.
    void ClearScene();

    RoutineScheduler& Routines() { return *routines; }
    TweenManager& Tweens() { return *tweens; }

    /// Called at the start of each frame to read devices, and at its end to draw; drawing must
    /// not change game state.
    std::function<void()> onInput;
    std::function<void()> onDraw;

    // ---- Virtual time ----------------------------------------------------------------------
    /// Frame length used when a routine waits for a frame.
    double frameStep = 1.0 / 60.0;
    /// Absolute time of the next routine wake-up or tween end; the next frame when a routine
    /// waits for a frame. Nothing when nothing is pending.
    std::optional<double> NextEventTime() const;
    /// Runs one frame that lands on the next event. Returns false (and does nothing) when nothing
    /// is pending.
    bool AdvanceToNextEvent();
    /// Moves virtual time on by `seconds`, stopping at every event on the way, and lands exactly
    /// there with a last frame.
    void AdvanceBy(double seconds);
    /// Runs frames until nothing is pending or `limitSeconds` have passed; returns true when idle.
    bool RunUntilIdle(double limitSeconds = 600.0);

    // Used by Node.
    void RegisterUpdate(Node& node);
    void UnregisterUpdate(Node& node);
    void QueueDestroy(Node& node);
    /// Drops every reference the loop keeps to a node that is being deleted.
    void ForgetNode(Node& node);

private:
    void StepTo(double newTime);
    void RunUpdates(float dt);
    void FlushDestroyed();

    GameLoop* previous = nullptr;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<Node> persistentRoot;
    std::unique_ptr<Node> sceneRoot;
    std::vector<Node*> updateNodes;
    std::vector<Node*> destroyQueue;
    std::vector<std::unique_ptr<Node>> retiredScenes;
    double time = 0.0;
    double deltaTime = 0.0;
    std::uint64_t frame = 0;
};

} // namespace Cordelo::Core
