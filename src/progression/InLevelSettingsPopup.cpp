#include "progression/InLevelSettingsPopup.h"

#include "presentation/AnimatedButton.h"
#include "presentation/Transition.h"

namespace Cordelo::Game::Popups {

void InLevelSettingsPopup::OnCreate()
{
    InGameSettingsPopup::OnCreate();
    if (auto* home = WidgetAs<Core::AnimatedButton>("ExitButton")) {
        // On the map there is no level to leave: the button goes home instead.
        home->onClick.Clear();
        home->onClick.Add([this] { OnHomeButtonPressed(); });
    }
}

void InLevelSettingsPopup::OnHomeButtonPressed()
{
    Close();
    Core::SceneTransition toHome;
    toHome.scene = "HomeScene";
    toHome.duration = 1.0;
    toHome.color = Core::Color::Black();
    toHome.PerformTransition();
}

void RegisterInLevelSettingsPopup()
{
    Core::RegisterPopupClass<InLevelSettingsPopup>("InLevelSettingsPopup");
}

} // namespace Cordelo::Game::Popups
