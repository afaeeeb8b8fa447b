#pragma once
// Scene nodes: a tree of named objects with a transform, a drawing order, an active flag with
// enable/disable hooks, a per-frame update, timed routines and named animation triggers.

#include "engine/Math.h"
#include "engine/NodeRecords.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class GameLoop;

/// What a renderer draws for a node; pure data, so headless runs and tests can read it.
struct Sprite {
    std::string image;       ///< resource path of the image ("Game/BlueCandy"); empty draws nothing
    Vec2 size{0.0f, 0.0f};   ///< size in world units before the node's scale; 0 means the image's own
    Vec2 pivot{0.5f, 0.5f};  ///< the image point that sits on the node's position
    Color tint = Color::White();
    bool visible = true;
};

class Node {
public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    /// Free label for picking and grouping ("Tile").
    std::string tag;

    // ---- Hierarchy -------------------------------------------------------------------------
    Node* Parent() const { return parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
    /// Takes ownership of `child` (detaching it from any previous parent) and returns it.
    Node& AddChild(std::unique_ptr<Node> child);
    template <class T, class... Args>
    T& CreateChild(Args&&... args)
    {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& reference = *child;
        AddChild(std::move(child));
        return reference;
    }
    /// Moves this node under `newParent`, which takes ownership; keeps the local transform.
    void SetParent(Node& newParent);
    /// Removes a child and hands it back; nothing when it is not a child.
    std::unique_ptr<Node> DetachChild(Node& child);
    /// The first descendant (depth first) with this name; "A/B" names a path of children.
    Node* Find(std::string_view path) const;
    /// Destroys this node and its children at the end of the frame (safe from its own routines).
    void Destroy();
    bool IsDestroyPending() const { return destroyPending; }

    // ---- Activity --------------------------------------------------------------------------
    bool IsActiveSelf() const { return activeSelf; }
    /// Active itself and every ancestor active.
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    /// Disabling stops every routine owned by this node and its descendants.
    void SetActive(bool active);

    // ---- Transform -------------------------------------------------------------------------
    Vec2 localPosition{0.0f, 0.0f};
    Vec2 localScale{1.0f, 1.0f};
    float localRotation = 0.0f; ///< degrees, counter-clockwise
    Affine LocalTransform() const { return Affine::FromTRS(localPosition, localRotation, localScale); }
    Affine WorldTransform() const;
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 position);
    Vec2 WorldScale() const;

    // ---- Drawing ---------------------------------------------------------------------------
    /// Higher draws in front of lower among the whole scene; ties keep tree order.
    int drawOrder = 0;
    Sprite sprite;
    /// Opacity multiplied down the tree (fades animate it).
    float opacity = 1.0f;
    float WorldOpacity() const;

    // ---- Per-frame update ------------------------------------------------------------------
    /// Nodes that want Update() each frame call this (off by default so idle nodes cost nothing).
    void SetUpdateEnabled(bool enabled);
    bool IsUpdateEnabled() const { return updateEnabled; }

    // ---- Routines --------------------------------------------------------------------------
    /// Starts a routine owned by this node; it stops when the node is disabled or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // ---- Animation triggers ----------------------------------------------------------------
    /// Fires a named trigger ("Kill", "Pressed"); recorded so tests and the renderer can see it.
    void SetTrigger(std::string_view trigger);
    /// Takes back a fired trigger whose animation has not played yet: its most recent firing is
    /// dropped from the log and OnTriggerReset tells the animation.
    void ResetTrigger(std::string_view trigger);
    int TriggerCount(std::string_view trigger) const;
    const std::string& LastTrigger() const;
    /// Loop time at which the last trigger fired (0 before any); the renderer animates from it.
    double LastTriggerTime() const { return lastTriggerTime; }
    void ClearTriggers() { triggerLog.clear(); }
    /// Gives the log its whole room now rather than at the first trigger: a pool does it for each
    /// copy it makes, so a copy handed out for the first time deep in a level allocates nothing.
    void ReserveTriggerLog();

    // ---- Hooks -----------------------------------------------------------------------------
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update(float deltaTime) { (void)deltaTime; }
    /// Called for every fired trigger after it is recorded.
    virtual void OnTrigger(std::string_view trigger) { (void)trigger; }
    /// Called when a fired trigger is taken back.
    virtual void OnTriggerReset(std::string_view trigger) { (void)trigger; }

private:
    friend class GameLoop;
    friend class TweenManager;
    friend class RoutineScheduler;
    void PropagateActivation(bool becomingActive);
    /// Brings the kept IsActiveInHierarchy() of this node and its descendants in line with the
    /// flags and parents after one of them changed; stops at nodes whose answer stays the same.
    void RefreshActiveInHierarchy();
    void DetachFromLoop();
    /// The world transform worked out from the locals of this node and every ancestor, each time.
    Affine PlainWorldTransform() const;
    /// Compares the node's transform inputs with those seen last and returns when they were last
    /// seen to change, on the clock every node shares.
    std::uint64_t NoteTransformInputs() const;

    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    /// The fired triggers, oldest first, as numbers in the program's table of trigger names: a
    /// name is kept once however many nodes fire it, and a log's room holds no strings.
    std::vector<std::uint16_t> triggerLog;
    double lastTriggerTime = 0.0;
    bool activeSelf = true;
    // Kept rather than walked up to the root: pieces ask it many times a move, and it changes
    // only when a flag or a parent does.
    bool activeInHierarchy = true;
    bool updateEnabled = false;
    bool destroyPending = false;
    // Kept by the tween manager and the routine scheduler that serve this node; they reach it
    // through const pointers (a node is only compared there), hence mutable.
    mutable detail::NodeRecord<detail::NodeTweens> tweenRecord;
    mutable detail::NodeRecord<detail::NodeRoutines> routineRecord;

    // The last world transform worked out, kept because a moving piece asks for its parent's
    // many times a frame and the chain above it seldom changes. The locals are open fields, so
    // nothing tells the node when they change: each ask compares every node's inputs up the
    // chain, bit for bit, with what that node saw last, and the kept transform serves only while
    // none changed since it was worked out (the same sum of the same bits gives the same bits).
    struct TransformInputs {
        std::uint64_t position = 0;
        std::uint64_t scale = 0;
        std::uint32_t rotation = 0;
        const Node* parent = nullptr;
    };
    mutable TransformInputs seenInputs;
    /// A new node counts as changed at its making, so a node made where another was never serves
    /// what was kept from the one before.
    mutable std::uint64_t inputsChangedAt = 0;
    mutable Affine keptWorld;
    /// When keptWorld was worked out; 0 before the first time.
    mutable std::uint64_t keptWorldAt = 0;
};

} // namespace Cordelo::Core
