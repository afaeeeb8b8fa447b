#pragma once
// Tweens: node properties and plain values animated over time with easing curves, delays, loops
// and completion callbacks, driven once per frame by the game loop.
//
//   TweenManager& tweens = loop.Tweens();
//   TweenId fall = tweens.MoveTo(tile, cellCentre, 0.5, Ease::QuadIn)
//                      .SetDelay(0.1)
//                      .OnComplete([&] { OnTileFallen(tile); });
//   tweens.ScaleTo(label, {0.6f, 0.6f}, 0.25, Ease::ExpoInOut).SetLoops(2, LoopType::PingPong);
//   tweens.Cancel(fall);
//
// Timing rules:
// - A tween's clock starts when it is created (delay included); it reads its start value when the
//   delay is over, and is first updated by the next TweenManager::Update.
// - Tweens are updated, and their callbacks fire, in the order they were created.
// - A callback may start, cancel or kill tweens; new ones join on the next Update.
// - One big step (a headless jump) lands a tween exactly on its end value and fires onComplete once.
// - A move, scale, rotate, fade or colour tween that starts on a node cancels the running tween of
//   the same kind on that node (without its onComplete), so the newer one takes over from where
//   the node is.

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/NodeRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace Cordelo::Core {

class Node;

namespace detail {
/// What a tween animates; listed with the tween records in Tween.cpp.
enum class TweenKind;
} // namespace detail

// ============================================================================================
// Tweens
// ============================================================================================

/// Names one tween. Unique for the life of the program and never reused; 0 names none.
using TweenId = std::uint64_t;

/// How a looping tween starts each new play: from the start again, or back the way it came.
enum class LoopType { Restart, PingPong };

/// Endless loops, for SetLoops.
inline constexpr int InfiniteLoops = -1;

class TweenManager;

/// Returned by the TweenManager's starters to set options in one expression; converts to the
/// TweenId. Timing options (delay, loops) only take effect before the tween's first Update.
class TweenBuilder {
public:
    TweenBuilder(TweenManager& owner, TweenId tweenId) : manager(&owner), id(tweenId) {}

    /// Waits `seconds` before starting (and before reading the start value).
    TweenBuilder& SetDelay(double seconds);
    /// Plays `count` times in all (1 plays once), or endlessly with InfiniteLoops.
    TweenBuilder& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Runs once when the tween reaches its end (or is cancelled with complete = true).
    TweenBuilder& OnComplete(std::function<void()> callback);
    /// Runs at the end of every play but the last, after that play's end value is applied.
    TweenBuilder& OnLoop(std::function<void()> callback);
    /// Kills the tween when `node` is destroyed or killed (for value tweens that write into a node).
    TweenBuilder& SetOwner(Node& node);

    TweenId Id() const { return id; }
    operator TweenId() const { return id; }

private:
    TweenManager* manager;
    TweenId id;
};


/// Runs every tween. One per game loop; the most recently constructed live manager is Current().
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The most recently constructed manager still alive, or null.
    static TweenManager* Current();

    // ---- Starting --------------------------------------------------------------------------
    /// Moves the node's world position to `target`.
    TweenBuilder MoveTo(Node& node, Vec2 target, double duration, Ease ease = Ease::Default);
    /// Moves the node's local position to `target`.
    TweenBuilder MoveLocal(Node& node, Vec2 target, double duration, Ease ease = Ease::Default);
    /// Moves the node's world position along a smooth curve (centripetal Catmull-Rom) from where it
    /// is through every control point, arriving exactly at the last one. Time is shared out by
    /// distance, so the speed stays even along the curve.
    /// The points are copied into the tween's own list, which keeps its capacity from one tween
    /// to the next.
    TweenBuilder MoveAlong(Node& node, std::span<const Vec2> controlPoints, double duration, Ease ease = Ease::Default);
    /// Scales the node's local scale to `target`.
    TweenBuilder ScaleTo(Node& node, Vec2 target, double duration, Ease ease = Ease::Default);
    /// Turns the node's local rotation to `degrees` (no wrapping: 0 to 360 is one full turn).
    TweenBuilder RotateTo(Node& node, float degrees, double duration, Ease ease = Ease::Default);
    /// Fades the node's opacity to `opacity`.
    TweenBuilder FadeTo(Node& node, float opacity, double duration, Ease ease = Ease::Default);
    /// Changes the node's sprite tint to `color`.
    TweenBuilder ColorTo(Node& node, Color color, double duration, Ease ease = Ease::Default);
    /// Hands `onUpdate` a float going from `from` to `to`, each frame while the tween runs.
    TweenBuilder Value(float from, float to, double duration, Ease ease, std::function<void(float)> onUpdate);

    // ---- Stopping and asking ---------------------------------------------------------------
    /// Stops a tween; with `complete` it first jumps to its end value and runs onComplete.
    /// Nothing for an unknown or ended tween.
    void Cancel(TweenId id, bool complete = false);
    /// True from the start call until the tween ends or is cancelled (waiting delays count).
    bool IsActive(TweenId id) const;
    /// Stops every tween of `target` and every tween it owns, without callbacks. Each node's
    /// tweens are listed with it, so this costs what the node plays, not what all nodes play.
    void KillTweensOf(const Node* target);
    /// KillTweensOf, and the node's record goes too: the node is being destroyed, and a later
    /// node at its address starts from none.
    void ForgetNode(const Node* node);
    /// A node is being destroyed: the manager whose list of tweens it holds, current or not,
    /// forgets it (a loop can outlive being current, and its nodes die after a newer one
    /// started), so no tween is left pointing into the node.
    static void ReleaseNode(const Node* node);
    /// Stops every tween without callbacks.
    void KillAll();
    /// Tweens started and not yet ended or cancelled.
    std::size_t ActiveCount() const;

    // ---- Frame -----------------------------------------------------------------------------
    /// Advances every tween by `deltaTime` seconds (negative counts as 0), applies values and
    /// runs callbacks.
    void Update(double deltaTime);
    /// Absolute time (on this manager's clock) of the earliest moment a tween ends, or a loop
    /// ends that runs a callback; nothing when no such moment is pending (endless loops without
    /// OnLoop never end).
    std::optional<double> NextEndTime() const;
    /// Seconds accumulated from Update.
    double Time() const { return time; }

private:
    friend class TweenBuilder;
    /// A new tween's record, listed and linked to its target; the starters fill in the rest.
    detail::TweenState& Add(detail::TweenKind kind, Node* target, double duration, Ease ease);
    detail::TweenState* Find(TweenId id) const;
    double Now() const;
    void Advance(detail::TweenState& state);
    void StartPlaying(detail::TweenState& state);
    void Finish(detail::TweenState& state);
    void Sweep();
    /// Ends a tween without its callbacks; its target plays one tween fewer.
    void MarkDead(detail::TweenState& state);
    /// Lists a live tween with `node` (its target or its owner).
    void Link(detail::TweenState& state, const Node* node);
    /// The list of `node`'s tweens, or null when it has none here.
    detail::NodeTweens* ListOf(const Node* node) const;
    /// The list of `node`'s tweens, made when it has none.
    detail::NodeTweens& ListFor(const Node* node);
    void Unlink(detail::TweenState& state);
    void UnlinkOwner(detail::TweenState& state);

    TweenManager* previous = nullptr;
    // In creation order (so by id); records stay put while callbacks run.
    std::vector<std::unique_ptr<detail::TweenState>> tweens;
    std::vector<std::unique_ptr<detail::TweenState>> spareStates;
    /// Never reused: names this manager in the lists the nodes hold.
    std::uint64_t serial = 0;
    /// Each node's live tweens and how many it plays are held by the node itself; here only
    /// those of a node whose own list serves another manager (several loops alive at once).
    /// A record stays, empty, while the node lives; ForgetNode drops it. The nodes are only
    /// compared, never reached through this.
    std::unordered_map<const Node*, detail::NodeTweens> otherNodeTweens;
    double time = 0.0;
    int updateDepth = 0;
    bool hasDead = false;
};

} // namespace Cordelo::Core
