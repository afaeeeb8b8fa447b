#include "presentation/Transition.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "presentation/SceneRegistry.h"

#include <algorithm>

namespace Cordelo::Core {

namespace {

/// The longest a covered screen waits for files still on their way before the scene loads without them.
constexpr double FilesWaitSeconds = 20.0;

double FrameTime()
{
    GameLoop* loop = GameLoop::Current();
    return loop ? loop->DeltaTime() : 0.0;
}

} // namespace

// ---- TransitionCanvas ---------------------------------------------------------------------

TransitionCanvas::TransitionCanvas() : Ui::Canvas("TransitionCanvas")
{
    // Screen overlay: one unit per pixel, over the whole window.
    scaleMode = Ui::CanvasScaleMode::ConstantScale;
    scaleFactor = 1.0f;
    sortingOrder = SortingOrder;
}

// ---- Transition ---------------------------------------------------------------------------

WeakRef<TransitionCanvas> Transition::canvasObject;

Transition::Transition() : Node("Transition")
{
    GameLoop* loop = GameLoop::Current();
    if (!loop) {
        return;
    }
    // Under the persistent root, so the load in the middle of the fade does not take it.
    auto& canvas = loop->PersistentRoot().CreateChild<TransitionCanvas>();
    canvasObject = WeakRef<TransitionCanvas>(&canvas);
}

void Transition::LoadLevel(const std::string& level, double duration, Color fadeColor)
{
    GameLoop* loop = GameLoop::Current();
    if (!loop) {
        Log::Error("Transition: cannot change to \"" + level + "\" without a running game loop");
        return;
    }
    auto transition = std::make_unique<Transition>();
    TransitionCanvas* canvas = canvasObject.Get();
    if (!canvas) {
        return;
    }
    // A child of the canvas before its fade starts, so the fade's routine belongs to a live node.
    auto& added = static_cast<Transition&>(canvas->AddChild(std::move(transition)));
    added.StartFade(level, duration, fadeColor);
}

void Transition::StartFade(const std::string& level, double duration, Color fadeColor)
{
    StartRoutine(RunFade(level, duration, fadeColor));
}

Routine Transition::RunFade(std::string level, double duration, Color fadeColor)
{
    TransitionCanvas* canvas = canvasObject.Get();
    if (!canvas) {
        co_return;
    }
    // Captured now: a later fade replaces canvasObject, but this fade ends with its own canvas.
    const WeakRef<TransitionCanvas> ownCanvas = canvasObject;
    // No image: a flat rectangle of the fade colour, the size of the transition canvas.
    auto overlay = std::make_unique<Ui::Image>();
    overlay->color = fadeColor;
    overlay->StretchToParent();
    overlay->pivot = {0.5f, 0.5f};
    overlay->localScale = {1.0f, 1.0f};
    overlay->opacity = 0.0f;
    // The covered screen takes every press, so nothing of the old or new scene can be hit.
    overlay->raycastTarget = true;
    m_overlay = &static_cast<Ui::Image&>(canvas->AddChild(std::move(overlay)));
    // First among the canvas's children.
    {
        std::unique_ptr<Node> moved = canvas->DetachChild(*m_overlay);
        std::vector<std::unique_ptr<Node>> rest;
        while (!canvas->Children().empty()) {
            rest.push_back(canvas->DetachChild(*canvas->Children().front()));
        }
        canvas->AddChild(std::move(moved));
        for (auto& child : rest) {
            canvas->AddChild(std::move(child));
        }
    }

    double time = 0.0;
    const double half = duration * 0.5;
    while (time < half) {
        time += FrameTime();
        m_overlay->opacity = float(std::clamp(time / half, 0.0, 1.0));
        co_await WaitForEndOfFrame();
    }
    m_overlay->opacity = 1.0f;
    co_await WaitForEndOfFrame();

    // The next scene's files may still be on their way (the browser fetches them after its first
    // frame): the screen stays covered until they are in, rather than showing the scene without
    // its art; a download that takes too long does not hold the game.
    for (double waited = 0.0; Resources::FilesArriving() && waited < FilesWaitSeconds; waited += FrameTime()) {
        co_await WaitForEndOfFrame();
    }

    SceneRegistry::Load(level);

    time = 0.0;
    while (time < half) {
        time += FrameTime();
        m_overlay->opacity = 1.0f - float(std::clamp(time / half, 0.0, 1.0));
        co_await WaitForEndOfFrame();
    }
    m_overlay->opacity = 0.0f;
    co_await WaitForEndOfFrame();

    if (TransitionCanvas* own = ownCanvas.Get()) {
        own->Destroy();
    }
}

// ---- SceneTransition ----------------------------------------------------------------------

void SceneTransition::PerformTransition() const
{
    Transition::LoadLevel(scene, duration, color);
}

} // namespace Cordelo::Core
