#pragma once
// The title screen, the first scene of a run: the logo, the play button and the settings button
// over a candy-pink background with a few candies drifting near the edges.
//
// The play button leads a player who has never finished a level straight into level 1, and
// everyone else to the level map. Registered as "HomeScene" by RegisterHomeScene.

#include "engine/PreferenceStore.h"
#include "presentation/AnimatedButton.h"
#include "presentation/BaseScene.h"
#include "presentation/Transition.h"

#include <string_view>

namespace Cordelo::Game::Scenes {

/// Where the play button leads with this progress: "GameScene" (level 1) while no "next_level"
/// is stored (absent or 0: no level finished yet), else "LevelScene".
std::string_view PlayButtonDestination(const Core::PreferenceStore& store);

/// Loads the translation table and picks the device's language, unless a language was chosen
/// earlier in the run.
void ChooseLanguageOnce();

class HomeScene : public Core::BaseScene {
public:
    /// Seconds the title screen takes to fade in.
    static constexpr double FadeInSeconds = 0.4;
    /// The popup the settings button opens, when the game has its template.
    static constexpr const char* SettingsPopupPath = "Popups/SettingsPopup";

    HomeScene();

    /// Creates the application manager when this is the first scene, chooses the language on the
    /// first visit of a run and starts the home music.
    void Start() override;

    /// A first start goes into level 1 (lastSelectedLevel 1), any later one to the map, through
    /// the colour fade of `playTransition`.
    void OnPlayButtonPressed();
    /// Opens the settings popup; without its template the press is logged and nothing opens.
    void OnSettingsButtonPressed();

    Core::AnimatedButton* playButton = nullptr;
    Core::AnimatedButton* settingsButton = nullptr;
    /// The fade the play button runs (its scene is chosen at the press).
    Core::SceneTransition playTransition;

private:
    void BuildScene();
};

/// Registers the factory "HomeScene" (replacing any earlier one of that name).
void RegisterHomeScene();

} // namespace Cordelo::Game::Scenes
