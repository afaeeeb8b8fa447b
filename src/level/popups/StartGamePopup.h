#pragma once
// The start popup: opened by a level button on the map (and by the win popup's replay), it
// shows the level's number, the best stars won on it and its goals, lets the player arm the
// pre-level boosters unlocked so far (extra moves or time, combo clear, sweet start), and its
// play button starts the level in the game scene.
//
// Registered with RegisterStartGamePopup, which also lets the win popup's replay open it.

#include "data/Level.h"
#include "level/BoosterBar.h"
#include "level/popups/LevelPopups.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Popup.h"
#include "presentation/Transition.h"

#include <optional>
#include <string>

namespace Cordelo::Game::Popups {

class StartGamePopup : public Core::Popup {
public:
    void OnCreate() override;

    /// Shows level `levelNum` from its file: "Level n", the stored stars, the goals. False (logged)
    /// when the file cannot be read; the popup then shows the number only and its play button
    /// does nothing.
    bool LoadLevelData(int levelNum);
    /// Stores the level as lastSelectedLevel and fades to the game scene.
    void OnPlayButtonPressed();

    /// The level shown (0 before LoadLevelData).
    int numLevel = 0;
    /// The level as read from its file.
    std::optional<Common::Level> level;

    Core::Ui::Text* levelText = nullptr;
    Core::Ui::Image* star1Image = nullptr;
    Core::Ui::Image* star2Image = nullptr;
    Core::Ui::Image* star3Image = nullptr;
    std::string enabledStarSprite = "UI/StarOn";
    GoalPanel panel;
    Core::AnimatedButton* playButton = nullptr;
    Core::AnimatedButton* closeButton = nullptr;
    /// Where the play button stands when a score goal shows beside other goals, and otherwise
    /// (the template's marker groups "PlayButtonPositionScore" and "PlayButtonPositionNoScore").
    Core::Node* playButtonPositionScore = nullptr;
    Core::Node* playButtonPositionNoScore = nullptr;
    /// The pre-level booster bar (in the template's group "BoosterBar") and its two places.
    UI::BoosterBar* boosterBar = nullptr;
    Core::Node* boosterBarPositionScore = nullptr;
    Core::Node* boosterBarPositionNoScore = nullptr;
    /// The extra-moves button's picture: moves or time by the level's limit.
    Core::Ui::Image* extraImage = nullptr;
    std::string movesSprite = "UI/Booster/ExtraMoves";
    std::string timeSprite = "UI/Booster/ExtraTime";
    /// The fade into the game.
    Core::SceneTransition transition;

private:
    /// Arrows and the controller walk the shown booster buttons, then play and close.
    void LinkNavigation();
    bool loaded = false;
};

/// Registers the class under "StartGamePopup" and has the win popup's replay fill it.
void RegisterStartGamePopup();

} // namespace Cordelo::Game::Popups
