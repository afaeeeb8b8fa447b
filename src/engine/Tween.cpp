#include "engine/Tween.h"

#include "engine/GameLoop.h"
#include "engine/MotionPath.h"
#include "engine/Node.h"
#include "engine/SweepInOrder.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Sections: tween state and sampling; builder; manager (the easing curves are in Easing.cpp, the
// curve a path tween follows in MotionPath.cpp).

namespace Cordelo::Core {

// ============================================================================================
// Tween state and sampling
// ============================================================================================

namespace detail {

enum class TweenKind { WorldPosition, LocalPosition, Path, Scale, Rotation, Opacity, Tint, Value };

/// Which node property a tween writes; two tweens of one channel on one node do not run together.
enum class TweenChannel { None, Position, Scale, Rotation, Opacity, Tint };

TweenChannel ChannelOf(TweenKind kind)
{
    switch (kind) {
    case TweenKind::WorldPosition:
    case TweenKind::LocalPosition:
    case TweenKind::Path: return TweenChannel::Position;
    case TweenKind::Scale: return TweenChannel::Scale;
    case TweenKind::Rotation: return TweenChannel::Rotation;
    case TweenKind::Opacity: return TweenChannel::Opacity;
    case TweenKind::Tint: return TweenChannel::Tint;
    case TweenKind::Value: return TweenChannel::None;
    }
    return TweenChannel::None;
}

struct TweenState {
    TweenId id = 0;
    TweenKind kind = TweenKind::Value;
    Node* target = nullptr;
    Node* owner = nullptr;
    Ease ease = Ease::Default;
    double createdAt = 0.0;
    double delay = 0.0;
    double startTime = 0.0; ///< createdAt + delay
    double duration = 0.0;
    int loops = 1;          ///< plays in all; InfiniteLoops for endless
    LoopType loopType = LoopType::Restart;
    std::int64_t playsDone = 0;
    bool started = false;  ///< its delay is over and it has taken its channel over
    bool captured = false; ///< the start value is read
    bool dead = false;
    bool counted = false;  ///< counted among its target's playing tweens

    /// Its place in the lists of its target's and its owner's tweens (one list when they are
    /// the same node), while it lives.
    detail::NodeTweens* targetList = nullptr;
    detail::NodeTweens* ownerList = nullptr;
    TweenState* previousOfTarget = nullptr;
    TweenState* nextOfTarget = nullptr;
    TweenState* previousOfOwner = nullptr;
    TweenState* nextOfOwner = nullptr;

    Vec2 fromVec, toVec;
    float fromFloat = 0.0f, toFloat = 0.0f;
    Color fromColor, toColor;
    MotionPath path;                ///< control points; after start, the whole curve from the node

    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onLoop;

    /// Back to a blank record, field by field: the curve buffers keep their capacity, the
    /// callbacks and what they hold go. Cheaper than assigning a whole new record, which builds
    /// and tears down three callbacks and two lists a tween.
    void Blank()
    {
        id = 0;
        kind = TweenKind::Value;
        target = nullptr;
        owner = nullptr;
        ease = Ease::Default;
        createdAt = 0.0;
        delay = 0.0;
        startTime = 0.0;
        duration = 0.0;
        loops = 1;
        loopType = LoopType::Restart;
        playsDone = 0;
        started = false;
        captured = false;
        dead = false;
        counted = false;
        targetList = nullptr;
        ownerList = nullptr;
        previousOfTarget = nullptr;
        nextOfTarget = nullptr;
        previousOfOwner = nullptr;
        nextOfOwner = nullptr;
        fromVec = toVec = Vec2{};
        fromFloat = toFloat = 0.0f;
        fromColor = toColor = Color{};
        path.Clear();
        onUpdate = nullptr;
        onComplete = nullptr;
        onLoop = nullptr;
    }

    double Boundary(std::int64_t plays) const { return startTime + double(plays) * duration; }
    /// When the last play ends; endless tweens never do.
    double EndTime() const { return loops < 0 ? HUGE_VAL : Boundary(loops); }
};

} // namespace detail

namespace {

using detail::TweenState;

std::uint64_t nextTweenId = 1;
TweenManager* currentManager = nullptr;

float Mix(float a, float b, float e)
{
    if (e == 0.0f) {
        return a;
    }
    if (e == 1.0f) {
        return b;
    }
    return a + (b - a) * e;
}

Vec2 Mix(Vec2 a, Vec2 b, float e)
{
    return {Mix(a.x, b.x, e), Mix(a.y, b.y, e)};
}

Color Mix(Color a, Color b, float e)
{
    return {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
}

/// Eased progress at the end of play `play` (0-based).
float PlayEnd(const TweenState& state, std::int64_t play)
{
    const bool forward = state.loopType == LoopType::Restart || play % 2 == 0;
    return forward ? 1.0f : 0.0f;
}

float Progress(const TweenState& state, std::int64_t play, double time)
{
    const double local = std::clamp((time - state.Boundary(play)) / state.duration, 0.0, 1.0);
    const bool forward = state.loopType == LoopType::Restart || play % 2 == 0;
    // The way back replays the way there in reverse, curve included.
    return Evaluate(state.ease, float(forward ? local : 1.0 - local));
}

float FinalProgress(const TweenState& state)
{
    return state.loops < 0 ? 1.0f : PlayEnd(state, state.loops - 1);
}

void Capture(TweenState& state)
{
    state.captured = true;
    Node* node = state.target;
    switch (state.kind) {
    case detail::TweenKind::WorldPosition: state.fromVec = node->WorldPosition(); break;
    case detail::TweenKind::LocalPosition: state.fromVec = node->localPosition; break;
    case detail::TweenKind::Path: state.path.Build(node->WorldPosition()); break;
    case detail::TweenKind::Scale: state.fromVec = node->localScale; break;
    case detail::TweenKind::Rotation: state.fromFloat = node->localRotation; break;
    case detail::TweenKind::Opacity: state.fromFloat = node->opacity; break;
    case detail::TweenKind::Tint: state.fromColor = node->sprite.tint; break;
    case detail::TweenKind::Value: break;
    }
}

void Apply(TweenState& state, float e)
{
    Node* node = state.target;
    switch (state.kind) {
    case detail::TweenKind::WorldPosition: node->SetWorldPosition(Mix(state.fromVec, state.toVec, e)); break;
    case detail::TweenKind::LocalPosition: node->localPosition = Mix(state.fromVec, state.toVec, e); break;
    case detail::TweenKind::Path: node->SetWorldPosition(state.path.Sample(e)); break;
    case detail::TweenKind::Scale: node->localScale = Mix(state.fromVec, state.toVec, e); break;
    case detail::TweenKind::Rotation: node->localRotation = Mix(state.fromFloat, state.toFloat, e); break;
    case detail::TweenKind::Opacity: node->opacity = Mix(state.fromFloat, state.toFloat, e); break;
    case detail::TweenKind::Tint: node->sprite.tint = Mix(state.fromColor, state.toColor, e); break;
    case detail::TweenKind::Value:
        if (state.onUpdate) {
            state.onUpdate(Mix(state.fromFloat, state.toFloat, e));
        }
        break;
    }
}

} // namespace

// ============================================================================================
// Builder
// ============================================================================================

TweenBuilder& TweenBuilder::SetDelay(double seconds)
{
    if (TweenState* state = manager->Find(id); state && !state->started) {
        state->delay = std::max(seconds, 0.0);
        state->startTime = state->createdAt + state->delay;
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetLoops(int count, LoopType type)
{
    if (TweenState* state = manager->Find(id); state && !state->started) {
        state->loops = count < 0 ? InfiniteLoops : std::max(count, 1);
        state->loopType = type;
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> callback)
{
    if (TweenState* state = manager->Find(id)) {
        state->onComplete = std::move(callback);
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnLoop(std::function<void()> callback)
{
    if (TweenState* state = manager->Find(id)) {
        state->onLoop = std::move(callback);
    }
    return *this;
}

TweenBuilder& TweenBuilder::SetOwner(Node& node)
{
    if (TweenState* state = manager->Find(id); state && state->owner != &node) {
        manager->UnlinkOwner(*state);
        state->owner = &node;
        if (&node != state->target) {
            manager->Link(*state, &node);
        }
    }
    return *this;
}

// ============================================================================================
// Manager
// ============================================================================================

TweenManager::TweenManager() : previous(currentManager), serial(detail::NextKeeperSerial())
{
    currentManager = this;
    detail::LiveTweenManagers().push_back(this);
}

TweenManager::~TweenManager()
{
    std::vector<TweenManager*>& live = detail::LiveTweenManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (currentManager == this) {
        currentManager = previous;
    }
}

TweenManager* TweenManager::Current()
{
    return currentManager;
}

double TweenManager::Now() const
{
    // During a frame the loop's routines run before the tweens are updated, so this manager's
    // clock still shows the last frame: a tween started there must count from the loop's time.
    if (GameLoop* loop = GameLoop::Current(); loop && &loop->Tweens() == this) {
        return loop->Time();
    }
    return time;
}

TweenState& TweenManager::Add(detail::TweenKind kind, Node* target, double duration, Ease ease)
{
    // A blank record from the spares when there are any, filled in where it lies.
    std::unique_ptr<TweenState> record;
    if (spareStates.empty()) {
        record = std::make_unique<TweenState>();
    } else {
        record = std::move(spareStates.back());
        spareStates.pop_back();
    }
    TweenState& added = *record;
    tweens.push_back(std::move(record));
    added.kind = kind;
    added.target = target;
    added.duration = std::max(duration, 0.0);
    added.ease = ease;
    added.id = nextTweenId++;
    added.createdAt = Now();
    added.startTime = added.createdAt;
    if (target) {
        Link(added, target);
    }
    return added;
}

TweenState* TweenManager::Find(TweenId id) const
{
    // Options are mostly set on the tween just started, the last of the list.
    if (!tweens.empty() && tweens.back()->id == id) {
        TweenState* last = tweens.back().get();
        return last->dead ? nullptr : last;
    }
    // Ids grow with creation order, and so does the list.
    const auto found = std::lower_bound(tweens.begin(), tweens.end(), id,
                                        [](const std::unique_ptr<TweenState>& state, TweenId wanted) { return state->id < wanted; });
    if (found == tweens.end() || (*found)->id != id || (*found)->dead) {
        return nullptr;
    }
    return found->get();
}

TweenBuilder TweenManager::MoveTo(Node& node, Vec2 target, double duration, Ease ease)
{
    TweenState& state = Add(detail::TweenKind::WorldPosition, &node, duration, ease);
    state.toVec = target;
    return {*this, state.id};
}

TweenBuilder TweenManager::MoveLocal(Node& node, Vec2 target, double duration, Ease ease)
{
    TweenState& state = Add(detail::TweenKind::LocalPosition, &node, duration, ease);
    state.toVec = target;
    return {*this, state.id};
}

TweenBuilder TweenManager::MoveAlong(Node& node, std::span<const Vec2> controlPoints, double duration, Ease ease)
{
    TweenState& state = Add(detail::TweenKind::Path, &node, duration, ease);
    state.path.points.assign(controlPoints.begin(), controlPoints.end());
    return {*this, state.id};
}

TweenBuilder TweenManager::ScaleTo(Node& node, Vec2 target, double duration, Ease ease)
{
    TweenState& state = Add(detail::TweenKind::Scale, &node, duration, ease);
    state.toVec = target;
    return {*this, state.id};
}

TweenBuilder TweenManager::RotateTo(Node& node, float degrees, double duration, Ease ease)
{
    TweenState& state = Add(detail::TweenKind::Rotation, &node, duration, ease);
    state.toFloat = degrees;
    return {*this, state.id};
}

TweenBuilder TweenManager::FadeTo(Node& node, float opacity, double duration, Ease ease)
{
    TweenState& state = Add(detail::TweenKind::Opacity, &node, duration, ease);
    state.toFloat = opacity;
    return {*this, state.id};
}

TweenBuilder TweenManager::ColorTo(Node& node, Color color, double duration, Ease ease)
{
    TweenState& state = Add(detail::TweenKind::Tint, &node, duration, ease);
    state.toColor = color;
    return {*this, state.id};
}

TweenBuilder TweenManager::Value(float from, float to, double duration, Ease ease, std::function<void(float)> onUpdate)
{
    TweenState& state = Add(detail::TweenKind::Value, nullptr, duration, ease);
    state.fromFloat = from;
    state.toFloat = to;
    state.onUpdate = std::move(onUpdate);
    return {*this, state.id};
}

void TweenManager::Cancel(TweenId id, bool complete)
{
    TweenState* state = Find(id);
    if (!state) {
        return;
    }
    if (complete) {
        ++updateDepth;
        if (!state->captured) {
            state->started = true;
            Capture(*state);
        }
        Finish(*state);
        --updateDepth;
    } else {
        MarkDead(*state);
    }
    Sweep();
}

bool TweenManager::IsActive(TweenId id) const
{
    return Find(id) != nullptr;
}

void TweenManager::KillTweensOf(const Node* target)
{
    if (!target) {
        return;
    }
    detail::NodeTweens* list = ListOf(target);
    if (!list) {
        return;
    }
    // Killing takes a tween off the list; its successor is read first.
    TweenState* state = list->first;
    while (state) {
        TweenState* next = state->target == target ? state->nextOfTarget : state->nextOfOwner;
        MarkDead(*state);
        state = next;
    }
    Sweep();
}

void TweenManager::ForgetNode(const Node* node)
{
    KillTweensOf(node);
    if (node && node->tweenRecord.keeper == serial) {
        node->tweenRecord.keeper = 0;
    }
    otherNodeTweens.erase(node);
}

void TweenManager::KillAll()
{
    for (const auto& state : tweens) {
        // The lists a live tween is on are emptied with it (its nodes live while it does).
        for (detail::NodeTweens* list : {state->targetList, state->ownerList}) {
            if (list) {
                *list = {};
            }
        }
        state->dead = true;
        state->counted = false;
        state->targetList = nullptr;
        state->ownerList = nullptr;
    }
    otherNodeTweens.clear();
    hasDead = !tweens.empty();
    Sweep();
}

std::size_t TweenManager::ActiveCount() const
{
    return std::size_t(std::count_if(tweens.begin(), tweens.end(), [](const auto& state) { return !state->dead; }));
}

void TweenManager::Update(double deltaTime)
{
    const double before = time;
    time += std::max(deltaTime, 0.0);
    // Summed steps drift from the loop's clock by rounding, and the loop lands exactly on
    // NextEndTime(): take its clock so a tween ends on the very frame that was asked for.
    if (GameLoop* loop = GameLoop::Current(); loop && &loop->Tweens() == this) {
        time = std::max(before, loop->Time());
    }
    ++updateDepth;
    // Tweens started by callbacks below join on the next Update.
    const std::size_t count = tweens.size();
    // Take-overs first: a tween that began during this step stops an older one of its kind even
    // when that one would have ended later in the same step.
    for (std::size_t index = 0; index < count; ++index) {
        TweenState& state = *tweens[index];
        if (!state.dead && !state.started && state.startTime <= time) {
            StartPlaying(state);
        }
    }
    for (std::size_t index = 0; index < count; ++index) {
        Advance(*tweens[index]);
    }
    --updateDepth;
    Sweep();
}

void TweenManager::Advance(TweenState& state)
{
    if (state.dead || !state.started) {
        return;
    }
    // Read here rather than at the take-over, so an older tween of the node that ended earlier
    // in this step has put down its end value first.
    if (!state.captured) {
        Capture(state);
    }
    if (state.duration <= 0.0) {
        Finish(state);
        return;
    }
    if (state.loops == 1 && !state.onLoop) {
        // One play without OnLoop, most tweens: it ends at its play's end (the sum used below).
        (state.Boundary(1) <= time) ? Finish(state) : Apply(state, Progress(state, 0, time));
        return;
    }
    // Plays finished by now: the largest k with Boundary(k) <= time, found with the same sum that
    // NextEndTime() reports, so a frame landing on a reported end always ends it.
    double estimate = std::floor((time - state.startTime) / state.duration);
    if (state.loops > 0) {
        estimate = std::min(estimate, double(state.loops));
    }
    std::int64_t reached = std::int64_t(std::min(estimate, 1e15));
    while (reached > 0 && state.Boundary(reached) > time) {
        --reached;
    }
    while ((state.loops < 0 || reached < state.loops) && state.Boundary(reached + 1) <= time) {
        ++reached;
    }
    if (!state.onLoop) {
        state.playsDone = std::max(state.playsDone, reached);
    }
    while (state.playsDone < reached) {
        ++state.playsDone;
        if (state.loops > 0 && state.playsDone >= state.loops) {
            break;
        }
        Apply(state, PlayEnd(state, state.playsDone - 1));
        state.onLoop();
        if (state.dead) {
            return;
        }
    }
    if (state.loops > 0 && state.playsDone >= state.loops) {
        Finish(state);
        return;
    }
    Apply(state, Progress(state, state.playsDone, time));
}

void TweenManager::StartPlaying(TweenState& state)
{
    state.started = true;
    const detail::TweenChannel channel = detail::ChannelOf(state.kind);
    if (!state.target || channel == detail::TweenChannel::None) {
        return;
    }
    // Of two tweens of one kind on one node, the one that began earlier gives way if it would
    // still be running when the other begins. Most nodes play one tween at a time, so the list
    // is walked only for a node that already plays one.
    std::uint32_t& playing = state.targetList->playing;
    if (playing > 0) {
        // The node's list holds its live tweens in the order they were made, as the whole list
        // does; a killed one leaves it, so its successor is read first.
        const Node* target = state.target;
        TweenState* next = nullptr;
        for (TweenState* other = state.targetList->first; other; other = next) {
            next = other->target == target ? other->nextOfTarget : other->nextOfOwner;
            if (other == &state || other->dead || !other->started || other->target != target ||
                detail::ChannelOf(other->kind) != channel) {
                continue;
            }
            TweenState& earlier = other->startTime <= state.startTime ? *other : state;
            const TweenState& later = &earlier == &state ? *other : state;
            if (earlier.EndTime() > later.startTime) {
                if (&earlier == &state) {
                    MarkDead(state);
                    return;
                }
                MarkDead(earlier);
            }
        }
    }
    state.counted = true;
    ++playing;
}

void TweenManager::MarkDead(TweenState& state)
{
    if (state.dead) {
        return;
    }
    state.dead = true;
    hasDead = true;
    if (state.counted) {
        state.counted = false;
        --state.targetList->playing;
    }
    Unlink(state);
}

void TweenManager::Link(TweenState& state, const Node* node)
{
    detail::NodeTweens& list = ListFor(node);
    const bool asTarget = node == state.target;
    (asTarget ? state.targetList : state.ownerList) = &list;
    TweenState*& previous = asTarget ? state.previousOfTarget : state.previousOfOwner;
    previous = list.last;
    if (list.last) {
        (list.last->target == node ? list.last->nextOfTarget : list.last->nextOfOwner) = &state;
    } else {
        list.first = &state;
    }
    list.last = &state;
}

namespace {

/// Takes the tween out of `node`'s list, whose links in it are `previous` and `next`.
void UnlinkFrom(detail::NodeTweens*& list, TweenState*& previous, TweenState*& next, const Node* node)
{
    if (!list) {
        return;
    }
    const auto nextLink = [node](TweenState* other) -> TweenState*& {
        return other->target == node ? other->nextOfTarget : other->nextOfOwner;
    };
    const auto previousLink = [node](TweenState* other) -> TweenState*& {
        return other->target == node ? other->previousOfTarget : other->previousOfOwner;
    };
    (previous ? nextLink(previous) : list->first) = next;
    (next ? previousLink(next) : list->last) = previous;
    list = nullptr;
    previous = nullptr;
    next = nullptr;
}

} // namespace

void TweenManager::Unlink(TweenState& state)
{
    UnlinkFrom(state.targetList, state.previousOfTarget, state.nextOfTarget, state.target);
    UnlinkOwner(state);
}

void TweenManager::UnlinkOwner(TweenState& state)
{
    UnlinkFrom(state.ownerList, state.previousOfOwner, state.nextOfOwner, state.owner);
}

void TweenManager::Finish(TweenState& state)
{
    Apply(state, FinalProgress(state));
    MarkDead(state);
    // Moved out first: the callback may cancel, start or sweep tweens.
    std::function<void()> onComplete = std::move(state.onComplete);
    if (onComplete) {
        onComplete();
    }
}

void TweenManager::Sweep()
{
    if (updateDepth > 0 || !hasDead) {
        return;
    }
    hasDead = false;
    // In order: Find halves the id-ordered list.
    SweepInOrder(tweens, spareStates, 512, [](TweenState& ended) { ended.Blank(); });
}

std::optional<double> TweenManager::NextEndTime() const
{
    std::optional<double> earliest;
    for (const auto& state : tweens) {
        if (state->dead) {
            continue;
        }
        double end = 0.0;
        if (state->duration <= 0.0) {
            end = state->startTime;
        } else if (state->onLoop && (state->loops < 0 || state->playsDone + 1 < state->loops)) {
            end = state->Boundary(state->playsDone + 1);
        } else if (state->loops > 0) {
            end = state->Boundary(state->loops);
        } else {
            continue; // endless and silent: never ends
        }
        if (!earliest || end < *earliest) {
            earliest = end;
        }
    }
    return earliest;
}

} // namespace Cordelo::Core
