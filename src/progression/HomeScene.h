#pragma once
// The title screen, the first scene of a run: the logo and the play button over a candy-pink
// background with a few candies drifting near the edges, and in the corners the information and
// settings buttons (top), the sound and music switches (bottom left), rating and quit (bottom right).
//
// The play button leads a player who has never finished a level straight into level 1, and
// everyone else to the level map. Registered as "HomeScene" by RegisterHomeScene.

#include "engine/PreferenceStore.h"
#include "presentation/AnimatedButton.h"
#include "presentation/BaseScene.h"
#include "presentation/Transition.h"

#include <string_view>

namespace Cordelo::Core {
class ParticleEmitter;
}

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
    static constexpr const char* InfoPopupPath = "Popups/InfoPopup";
    static constexpr const char* DialogPopupPath = "Popups/DialogPopup";

    HomeScene();

    /// Creates the application manager when this is the first scene, chooses the language on the
    /// first visit of a run and starts the home music.
    void Start() override;

    /// Opens the alert that the saved progress was damaged and where its copy is, once a run.
    void TellAboutLostProgress();
    /// A first start goes into level 1 (lastSelectedLevel 1), any later one to the map, through
    /// the colour fade of `playTransition`.
    void OnPlayButtonPressed();
    /// Opens the settings popup; without its template the press is logged and nothing opens.
    void OnSettingsButtonPressed();
    /// Opens the information popup.
    void OnInfoButtonPressed();
    /// Asks "Do you really want to quit the game?"; yes saves the store and quits.
    void OnQuitButtonPressed();
    /// Flip sound effects or music on or off; the button shows the new state.
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    /// Opens the store page (the website where no program opens store addresses).
    void OnRatingButtonPressed();

    Core::AnimatedButton* playButton = nullptr;
    Core::AnimatedButton* settingsButton = nullptr;
    Core::AnimatedButton* infoButton = nullptr;
    Core::AnimatedButton* soundButton = nullptr;
    Core::AnimatedButton* musicButton = nullptr;
    Core::AnimatedButton* ratingButton = nullptr;
    /// Hidden where the game cannot close itself (the browser).
    Core::AnimatedButton* quitButton = nullptr;
    /// The fade the play button runs (its scene is chosen at the press).
    Core::SceneTransition playTransition;

protected:
    /// The logo's sparkles.
    void HoldDecoration(bool held) override;

private:
    void BuildScene();
    /// The sound and music buttons show whether each is on.
    void ShowSoundState();
    Core::ParticleEmitter* logoSparkles = nullptr;
};

/// Registers the factory "HomeScene" (replacing any earlier one of that name).
void RegisterHomeScene();

} // namespace Cordelo::Game::Scenes
