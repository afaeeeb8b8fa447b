#include "presentation/StartupSettings.h"

#include "engine/Platform.h"
#include "engine/Tween.h"

namespace Cordelo::Core {

ApplicationSettings& ApplicationSettings::Current()
{
    static ApplicationSettings settings;
    return settings;
}

void AdjustCanvasToResolution::Apply(const Game::Common::GameConfiguration& configuration) const
{
    if (!canvasScaler) {
        return;
    }
    const ScreenSize screen = Platform::Window().Size();
    canvasScaler->matchWidthOrHeight = configuration.defaultCanvasScalingMatch;
    for (const Game::Common::ResolutionOverride& entry : configuration.resolutionOverrides) {
        if (entry.width == screen.width && entry.height == screen.height) {
            canvasScaler->matchWidthOrHeight = entry.canvasScalingMatch;
            break;
        }
    }
}

namespace {
/// Keeps canvases at the configuration's match for the screen: looks at the screen's size every
/// frame and applies again when it changed (a turn, a resized window).
class CanvasMatchKeeper final : public Node {
public:
    CanvasMatchKeeper(std::vector<Ui::Canvas*> scaled, const Game::Common::GameConfiguration& config)
        : Node("CanvasMatchKeeper"), canvases(std::move(scaled)), configuration(config)
    {
        Apply();
        SetUpdateEnabled(true);
    }
    void Update(float deltaTime) override
    {
        (void)deltaTime;
        if (Platform::Window().Size() != appliedFor) {
            Apply();
        }
    }

private:
    void Apply()
    {
        appliedFor = Platform::Window().Size();
        for (Ui::Canvas* canvas : canvases) {
            AdjustCanvasToResolution(*canvas).Apply(configuration);
        }
    }
    std::vector<Ui::Canvas*> canvases;
    const Game::Common::GameConfiguration& configuration;
    ScreenSize appliedFor;
};
} // namespace

LayoutManager& StartSceneLayout(Node& scene, std::vector<Ui::Canvas*> canvases,
                                const Game::Common::GameConfiguration& configuration, std::vector<Node*> landscapeElements)
{
    scene.CreateChild<CanvasMatchKeeper>(std::move(canvases), configuration);
    auto& layout = scene.CreateChild<LayoutManager>();
    layout.landscapeElements = std::move(landscapeElements);
    layout.Start();
    return layout;
}

void SetFps::Start() const
{
    ApplicationSettings::Current().targetFrameRate = fps;
}

bool Initialization::m_IsInitialized = false;

bool Initialization::Run()
{
    if (m_IsInitialized) {
        return false;
    }
    m_IsInitialized = true;
    ApplicationSettings& settings = ApplicationSettings::Current();
    settings.targetFrameRate = 60;
    settings.screenNeverSleeps = true;
    // One finger plays: a second finger must never start a second swap.
    settings.multiTouchEnabled = false;
    settings.touchesAsMouse = true;
    // The tween manager lives with the game loop; it only needs to be there.
    settings.tweensInitialized = TweenManager::Current() != nullptr;
    return true;
}

} // namespace Cordelo::Core
