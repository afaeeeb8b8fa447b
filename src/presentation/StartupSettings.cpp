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
