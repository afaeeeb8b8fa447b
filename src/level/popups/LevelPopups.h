#pragma once
// The popups that open and close a played level, each a template under resources/Popups/ and
// the class below registered under its name; each is defined in its own file beside this one:
//
//   LevelGoalsPopup ........ the goals reminder; closes itself after 2.4 s and starts play
//   EndGamePopup ........... base of the win and lose popups: level, score, goals with ticks
//   WinPopup ............... stars, replay, share, and the count towards the rating request
//   LosePopup .............. retry, or retry with a free booster after a rewarded video
//   NoMovesOrTimePopup ..... the offer to continue for coins, growing with the losing streak
//   InGameSettingsPopup .... behind the pause button: sound, music, leave the level
//   ExitGamePopup .......... confirms leaving; costs a life once the level has been played

#include "data/Enums.h"
#include "data/Level.h"
#include "level/Hud.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace Cordelo::Game::Scenes {
class GameScene;
}

namespace Cordelo::Game::Popups {

using Common::BoosterType;
using Common::LimitType;

/// The game scene that opened a popup, or null (a popup opened elsewhere).
Scenes::GameScene* ParentGameScene(const Core::Popup& popup);

/// Fills a popup's goal panel: one icon per goal that is not a score goal, and the score panels
/// (none: both hidden; the only goal: the large one; else the small one).
struct GoalPanel {
    Core::Ui::Widget* goalGroup = nullptr;
    Core::Ui::Widget* scoreGoalGroup = nullptr;
    Core::Ui::Text* scoreGoalAmountText = nullptr;
    Core::Ui::Widget* scoreGoalOnlyItem = nullptr;
    Core::Ui::Text* scoreGoalOnlyItemText = nullptr;
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals);
};

/// Lays icons out as a centred row inside their group.
void ArrangeGoalRow(const std::vector<UI::GoalUiElement*>& icons, float spacing);

class LevelGoalsPopup : public Core::Popup {
public:
    void OnCreate() override;
    void OnStart() override;
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals);
    /// The goal icons shown, in order.
    std::vector<UI::GoalUiElement*> GoalElements() const;
    GoalPanel panel;

private:
    Core::Routine CloseAfterDelay();
    void StartGameOnce();
    bool gameStartedByThis = false;
};

class EndGamePopup : public Core::Popup {
public:
    void OnCreate() override;
    void OnStart() override;
    void SetLevel(int level);
    void SetScore(int score);
    /// Copies of the HUD's goal icons, each with a tick or a cross; "score reached" on a level
    /// with no icons.
    void SetGoals(const std::vector<UI::GoalUiElement*>& hudGoals);
    /// Replays when a life is left, else opens the lives popup and stays open.
    void OnReplayButtonPressed();
    /// Back to the level map.
    void OnCloseButtonPressed();

    Core::Ui::Text* levelText = nullptr;
    Core::Ui::Text* scoreText = nullptr;
    Core::Ui::Widget* goalGroup = nullptr;
    Core::Ui::Widget* scoreOnlyReachedText = nullptr;
    Core::Ui::Widget* girl = nullptr;
    Core::Ui::Widget* boy = nullptr;
    std::vector<UI::GoalUiElement*> GoalElements() const;

protected:
    void BindButton(std::string_view name, std::function<void()> action);
};

class WinPopup : public EndGamePopup {
public:
    void OnCreate() override;
    void OnStart() override;
    /// 3: all lit; 2, 1, 0: the stars above go dark with their sparkles.
    void SetStars(int stars);
    void OnRestartButtonClick();
    void OnShareButtonClick();

    Core::Ui::Image* star1 = nullptr;
    Core::Ui::Image* star2 = nullptr;
    Core::Ui::Image* star3 = nullptr;
    Core::Node* starParticles[3] = {};
    Core::Node* starWhiteParticles[3] = {};
    std::string disabledStarSprite = "UI/StarOff";
    /// The text the share sheet (or the clipboard) was last given.
    std::string lastShareText;

    /// Opens the level's start popup: given the opened popup and the level number. Installed by
    /// the start popup's owner; without it the replay restarts the level here.
    static std::function<void(Core::Popup*, int)> loadStartPopupLevel;

private:
    Core::Routine OpenRatingPopupAfterDelay();
};

class LosePopup : public EndGamePopup {
public:
    ~LosePopup() override;
    void OnCreate() override;
    void OnStart() override;
    /// After a watched rewarded video: a free booster, and the level again.
    void OnReplayWithAFreeBooster();

    Core::AnimatedButton* buttonClose = nullptr;
    Core::AnimatedButton* buttonRetry = nullptr;
    Core::AnimatedButton* buttonRetryWithoutBooster = nullptr;
    Core::AnimatedButton* buttonRetryWithFreeBooster = nullptr;
    /// The booster the last watched video gave.
    std::optional<BoosterType> grantedBooster;
};

class NoMovesOrTimePopup : public Core::Popup {
public:
    /// Offers shown since the last win in this run.
    static int LoseStreak;

    void OnCreate() override;
    void OnStart() override;
    /// Builds the offer for the scene's level: extra moves or time, and from a streak of 3 and 5
    /// losses an in-level booster and a pre-level booster drawn among those unlocked.
    void SetGameScene(Scenes::GameScene* scene);
    /// Buys the continuation when the coins cover it.
    void OnPlayButtonPressed();
    /// Declines: the lose popup, which costs a life.
    void OnExitButtonPressed();

    Core::Ui::Text* numCoinsText = nullptr;
    Core::Ui::Text* boosterText = nullptr;
    Core::Ui::Text* costText = nullptr;
    Core::Ui::Text* titleText = nullptr;
    Core::Node* coinParticles = nullptr;
    Core::Ui::Widget* girl = nullptr;
    Core::Ui::Widget* boy = nullptr;
    Core::Ui::Widget* plus1 = nullptr;
    Core::Ui::Widget* plus2 = nullptr;
    Core::Ui::Image* boosterImage1 = nullptr;
    Core::Ui::Image* boosterImage2 = nullptr;
    Core::Ui::Image* boosterImage3 = nullptr;
    std::string extraTimeSprite = "UI/Booster/ExtraTime";
    Scenes::GameScene* gameScene = nullptr;
    std::vector<BoosterType> boosters;

    /// "UI/Booster/<member>".
    static std::string BoosterSprite(BoosterType booster);

private:
    void ArrangeOffer();
    bool bought = false;
};

class InGameSettingsPopup : public Core::Popup {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnExitButtonPressed();

    Core::AnimatedButton* soundButton = nullptr;
    Core::AnimatedButton* musicButton = nullptr;

private:
    void ShowSwitches();
    /// Puts the pause button back on the HUD canvas, in front.
    void ReturnSettingsButton();
};

class ExitGamePopup : public Core::Popup {
public:
    void OnCreate() override;
    void OnStart() override;
    void OnExitButtonPressed();

    Core::Ui::Widget* lifeText = nullptr;

    /// Whether leaving now costs a life: the level has been played (its limit went down).
    static bool LeavingCostsLife(const Scenes::GameScene& scene);
};

/// Takes one life through the lives system (the stored count, never below 0, without one).
void TakeLife();
/// Gives one more of a booster ("num_boosters_" + its number).
void GrantBooster(BoosterType booster);

/// Registers every class above under its template's name.
void RegisterLevelPopups();

} // namespace Cordelo::Game::Popups
