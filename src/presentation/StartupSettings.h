#pragma once
// Start-up settings of the application: the frame rate, screen sleep, touch handling, and the
// canvas scaling weight for the screen's resolution. The settings are values the platform layer
// reads each frame; nothing here talks to a device.

#include "data/GameConfiguration.h"
#include "engine/ui/Canvas.h"
#include "presentation/LayoutManager.h"

#include <vector>

namespace Cordelo::Core {

/// What the platform layer applies: the app's main loop paces frames to `targetFrameRate`, keeps
/// the screen awake when `screenNeverSleeps`, and hands the pointer only the first finger unless
/// `multiTouchEnabled`.
struct ApplicationSettings {
    int targetFrameRate = 60;
    bool screenNeverSleeps = false;
    bool multiTouchEnabled = true;
    bool touchesAsMouse = false;
    bool tweensInitialized = false;

    static ApplicationSettings& Current();
};

/// Sets a canvas's width-or-height match for the screen: the configuration's default, or the
/// first resolution override whose width and height both equal the screen's pixel size.
class AdjustCanvasToResolution {
public:
    explicit AdjustCanvasToResolution(Ui::Canvas& scaler) : canvasScaler(&scaler) {}
    Ui::Canvas* canvasScaler = nullptr;
    void Apply(const Game::Common::GameConfiguration& configuration) const;
};

/// Gives a scene its layout manager (a child of `scene`, started at once) and keeps each of
/// `canvases` at the configuration's width-or-height match for the screen: applied now and again
/// whenever the screen's size changes (a turn or a resize can reach a size with its own override). `configuration`
/// must outlive the scene. `landscapeElements` are shown only in landscape.
LayoutManager& StartSceneLayout(Node& scene, std::vector<Ui::Canvas*> canvases,
                                const Game::Common::GameConfiguration& configuration,
                                std::vector<Node*> landscapeElements = {});

/// Sets the application's target frame rate.
struct SetFps {
    int fps = 60;
    void Start() const;
};

/// The start-up settings, applied once per run however many scenes ask.
class Initialization {
public:
    /// Applies the settings the first time; later calls do nothing. True when it applied them.
    static bool Run();
    static bool IsInitialized() { return m_IsInitialized; }
    /// Forgets the run (tests).
    static void ResetForTests() { m_IsInitialized = false; }

private:
    static bool m_IsInitialized;
};

} // namespace Cordelo::Core
