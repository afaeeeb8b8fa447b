/*
 * Rearranges a scene's elements for portrait or landscape and reports changes of orientation. The
 * layout manager compares the window size with the stored one in each update; on a difference it
 * stores the new size and starts a layout routine, which reads those stored values and raises its
 * event at the end. The orientation manager works apart from it, polling the window at an interval
 * and raising its event on a change only. Both do nothing in their updates until their Start has
 * run.
 */
#include "presentation/LayoutManager.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"

#include <string>

namespace Cordelo::Core {

namespace {

LayoutManager* layoutInstance = nullptr;

// Searches depth first: a child is tested before its own children, and its whole subtree before
// the next sibling. The node passed in is not tested itself.
LayoutManager* FindIn(const Node& node)
{
    for (const auto& child : node.Children()) {
        if (auto* manager = dynamic_cast<LayoutManager*>(child.get())) {
            return manager;
        }
        if (LayoutManager* found = FindIn(*child)) {
            return found;
        }
    }
    return nullptr;
}

// Loop time, or 0 when no loop is running.
double Now()
{
    GameLoop* loop = GameLoop::Current();
    return loop ? loop->Time() : 0.0;
}

} // namespace

// ---- LayoutManager ------------------------------------------------------------------------

LayoutManager::LayoutManager() : Node("LayoutManager")
{
    layoutInstance = this;
}

LayoutManager::~LayoutManager()
{
    // A newer manager may have taken the pointer already; only the one it still names may clear
    // it.
    if (layoutInstance == this) {
        layoutInstance = nullptr;
    }
}

LayoutManager* LayoutManager::Instance()
{
    // The search result is kept, so the tree is walked again only while no manager is known.
    if (!layoutInstance) {
        // Not while the loop takes its scene down: a node's destructor may ask then.
        if (GameLoop* loop = GameLoop::Current(); loop && loop->HasSceneRoot()) {
            layoutInstance = FindIn(loop->SceneRoot());
        }
    }
    return layoutInstance;
}

bool LayoutManager::CheckOrientation()
{
    const ScreenSize screen = Platform::Window().Size();
    return screen.height < screen.width;
}

void LayoutManager::Start()
{
    const ScreenSize screen = Platform::Window().Size();
    isLandscape = screen.height < screen.width;
    // The size and orientation are stored before the routine starts, because UpdateLayout reads
    // these fields and not the window.
    lastHeight = screen.height;
    lastWidth = screen.width;
    started = true;
    SetUpdateEnabled(true);
    StartRoutine(UpdateLayout());
}

void LayoutManager::Update(float deltaTime)
{
    (void)deltaTime;
    if (!started) {
        return;
    }
    const ScreenSize screen = Platform::Window().Size();
    const bool landscape = screen.height < screen.width;
    // A change of size without a turn counts as well, since the canvas scale follows the height.
    if (landscape != isLandscape || screen.height != lastHeight || screen.width != lastWidth) {
        isLandscape = landscape;
        lastHeight = screen.height;
        lastWidth = screen.width;
        StartRoutine(UpdateLayout());
    }
}

Routine LayoutManager::UpdateLayout()
{
    ++layoutCount;
    for (const LayoutModificationData& modification : layoutModifications) {
        if (modification.sourceRect) {
            modification.sourceRect->anchoredPosition = isLandscape ? modification.landscapePos : modification.portraitPos;
        }
    }
    for (const ParentModificationData& modification : parentModifications) {
        Node* parent = isLandscape ? modification.landscapeParent : modification.portraitParent;
        // With no parent set for this orientation the group stays where it is.
        if (!parent) {
            continue;
        }
        for (Node* element : modification.elements) {
            // Keeps the local layout (not the world position): the element takes its place in the new parent.
            if (element && element->Parent()) {
                element->SetParent(*parent);
            }
        }
    }
    for (Ui::Canvas* canvas : canvasScalers) {
        if (canvas) {
            canvas->scaleMode = Ui::CanvasScaleMode::ConstantScale;
            // The scale grows in proportion to the height: with the defaults 0.5 and 1080, a
            // height of 2160 gives 0.5 * 2 = 1.0.
            canvas->scaleFactor = defaultScale * (float(lastHeight) / defaultHeight);
        }
    }
    for (Node* element : portraitElements) {
        if (element) {
            element->SetActive(!isLandscape);
        }
    }
    for (Node* element : landscapeElements) {
        if (element) {
            element->SetActive(isLandscape);
        }
    }
    // Two ends of frame, so the UI has laid the moved elements out before listeners measure them.
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    // Reads the field after the waits, so if the screen turned meanwhile, listeners hear the newer
    // orientation.
    onLayoutChanged.Raise(isLandscape);
}

// ---- OrientationManager -------------------------------------------------------------------

OrientationManager* OrientationManager::instance = nullptr;

OrientationManager& OrientationManager::Create(GameLoop& loop)
{
    if (instance) {
        return *instance;
    }
    // The constructor sets instance, so the next call finds this manager and returns above.
    auto& manager = loop.PersistentRoot().CreateChild<OrientationManager>();
    manager.Start();
    return manager;
}

OrientationManager::OrientationManager() : Node("OrientationManager")
{
    if (!instance) {
        instance = this;
    } else {
        // A second manager removes itself and leaves the first registered.
        Destroy();
    }
}

OrientationManager::~OrientationManager()
{
    if (instance == this) {
        instance = nullptr;
    }
}

ScreenOrientation OrientationManager::CurrentOrientation()
{
    return Platform::Window().Size().IsPortrait() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void OrientationManager::Start()
{
    _orientation = CurrentOrientation();
    _checkTime = Now() + _checkInterval;
    SetUpdateEnabled(true);
}

void OrientationManager::Update(float deltaTime)
{
    (void)deltaTime;
    if (Now() >= _checkTime) {
        CheckForChange();
        // Counted from now and not from the missed time, so a long stall is followed by one check,
        // not by a burst.
        _checkTime = Now() + _checkInterval;
    }
}

void OrientationManager::CheckForChange()
{
    const ScreenOrientation orientation = CurrentOrientation();
    if (_debugMode) {
        Log::Debug("Screen.orientation=" + std::to_string(int(orientation)));
    }
    if (orientation != _orientation) {
        // Stored before the event, so a listener that asks LastOrientation gets the new value.
        _orientation = orientation;
        OrientationChangedEvent.Raise(orientation);
    }
}

} // namespace Cordelo::Core
