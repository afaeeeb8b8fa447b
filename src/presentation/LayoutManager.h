#pragma once
// Portrait and landscape: the layout manager moves and re-parents a screen's elements between
// their two places, scales the canvases with the screen height, shows the elements of one
// orientation, and then tells listeners; the orientation manager reports device turns.

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widget.h"
#include "presentation/NodeRef.h"

#include <vector>

namespace Cordelo::Core {

/// An element that moves between two anchored positions.
struct LayoutModificationData {
    Ui::Widget* sourceRect = nullptr;
    Vec2 portraitPos;
    Vec2 landscapePos;
};

/// A group of elements that change parent.
struct ParentModificationData {
    std::vector<Node*> elements;
    Node* portraitParent = nullptr;
    Node* landscapeParent = nullptr;
};

/// One per scene, a child of the scene's nodes. The elements it names belong to the same scene.
class LayoutManager final : public Node, public Trackable {
public:
    LayoutManager();
    ~LayoutManager() override;

    /// The scene's layout manager: the one made last, else the first found in the scene.
    static LayoutManager* Instance();

    float defaultScale = 0.5f;
    float defaultHeight = 1080.0f;
    std::vector<Ui::Canvas*> canvasScalers;
    std::vector<LayoutModificationData> layoutModifications;
    std::vector<ParentModificationData> parentModifications;
    std::vector<Node*> portraitElements;
    std::vector<Node*> landscapeElements;
    /// Raised after every layout, true in landscape, two end-of-frame waits after the change.
    Event<bool> onLayoutChanged;

    /// Reads the screen and lays out for it (call once the lists are filled).
    void Start();
    /// Lays out again when the screen turned or changed size.
    void Update(float deltaTime) override;

    bool IsLandscape() const { return isLandscape; }
    /// True when the screen is wider than high (a square screen is portrait).
    static bool CheckOrientation();
    int LastWidth() const { return lastWidth; }
    int LastHeight() const { return lastHeight; }
    /// Layouts run so far.
    int LayoutCount() const { return layoutCount; }

    /// Applies both orientations' places, scales, visibility; then waits two ends of frame and raises the event.
    Routine UpdateLayout();

private:
    bool isLandscape = false;
    int lastHeight = 0;
    int lastWidth = 0;
    int layoutCount = 0;
    bool started = false;
};

/// Device orientation, as the platform numbers it.
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

/// One per run, under the persistent root; checks the orientation once a second.
class OrientationManager final : public Node, public Trackable {
public:
    /// Creates it under the loop's persistent root; a second call returns the existing one.
    static OrientationManager& Create(GameLoop& loop);
    static OrientationManager* instance;

    OrientationManager();
    ~OrientationManager() override;

    Event<ScreenOrientation> OrientationChangedEvent;
    bool _debugMode = false;
    double _checkInterval = 1.0;

    /// The orientation of the window now (a window wider than high is landscape left).
    static ScreenOrientation CurrentOrientation();
    ScreenOrientation LastOrientation() const { return _orientation; }

    void Start();
    void Update(float deltaTime) override;

private:
    void CheckForChange();
    double _checkTime = 0.0;
    ScreenOrientation _orientation = ScreenOrientation::Portrait;
};

} // namespace Cordelo::Core
