#pragma once
// The controller of the game scene: runs one level from the goals reminder to its end. It gates
// the player's input, decides after every settled move (and when time runs out) whether the level
// is won, lost or going on, stores what a win earned, takes a life on a loss, lets the player
// continue for coins and restarts the level.
//
//   Intro      gameStarted false: the goals popup shows, no input
//   Playing    gameStarted, not gameFinished: the board takes input (also under the tutorial)
//   Finished   gameFinished: the award and the win popup, or the offer to continue, then the
//              lose popup
//
// Registered as "GameScene" by RegisterGameScene.

#include "board/GameBoard.h"
#include "data/GameplayConstants.h"
#include "engine/Tween.h"
#include "level/Hud.h"
#include "level/WinRecord.h"
#include "presentation/BaseScene.h"
#include "presentation/LayoutManager.h"

#include <string_view>

namespace Cordelo::Game::Scenes {

/// Level-play timings and unlock levels shared by the scene and its popups (the game-wide ones
/// from GameplayConstants).
namespace LevelPlay {
/// Wait between running out of moves or time and the offer to continue.
inline constexpr double EndGamePopupDelay = Common::GameplayConstants::EndGamePopupDelay;
/// The goals reminder closes itself after this long and play starts.
inline constexpr double GoalsPopupTime = 2.4;
/// Wins before the rating request shows first, and the rise after each showing.
inline constexpr int RatingPopupLevel = Common::GameplayConstants::RatingPopupLevel;
inline constexpr int RatingPopupIncrement = Common::GameplayConstants::RatingPopupIncrement;
inline constexpr double RatingPopupDelay = 1.5;
/// The levels that unlock each in-level and pre-level booster.
inline constexpr int BoosterExtraMovesLevel = Common::GameplayConstants::BoosterExtraMovesLevel;
inline constexpr int BoosterLollipopLevel = Common::GameplayConstants::BoosterLollipopLevel;
inline constexpr int BoosterBombLevel = Common::GameplayConstants::BoosterBombLevel;
inline constexpr int BoosterComboClearLevel = Common::GameplayConstants::BoosterComboClearLevel;
inline constexpr int BoosterSwitchLevel = Common::GameplayConstants::BoosterSwitchLevel;
inline constexpr int BoosterColorBombLevel = Common::GameplayConstants::BoosterColorBombLevel;
inline constexpr int BoosterSweetStartLevel = Common::GameplayConstants::BoosterSweetStartLevel;
} // namespace LevelPlay

/// The level's tutorial as the scene sees it; the tutorial layer above provides it.
class ILevelTutorial {
public:
    virtual ~ILevelTutorial() = default;
    /// Whether the level still has a tutorial to play before its delayed start.
    virtual bool HasPendingTutorial(int levelId) = 0;
};

class GameScene : public Core::BaseScene, public Common::IGameBoardHost {
public:
    GameScene();
    ~GameScene() override;

    /// The scene start: pools, configuration and level, then the goals popup.
    void Start() override;
    /// The same with a level and configuration already in memory (tools and tests).
    bool StartWithLevel(Common::Level level, Common::GameConfiguration configuration);

    Common::GameBoard* gameBoard = nullptr;
    UI::GameUi* gameUi = nullptr;
    /// Made when the level is built (StartLayout).
    Core::LayoutManager* layoutManager = nullptr;
    bool gameStarted = false;
    bool gameFinished = false;
    /// An in-level booster is armed; the booster handlers take the input then.
    bool boosterMode = false;
    /// The button of the armed booster (its type names the booster).
    UI::BuyBoosterButton* currentBoosterButton = nullptr;
    /// Booster mode's overlay, its two texts and the cancel button (the HUD's widgets).
    Core::Ui::Image* ingameBoosterPanel = nullptr;
    Core::Ui::Text* ingameBoosterTitleText = nullptr;
    Core::Ui::Text* ingameBoosterDescText = nullptr;
    Core::AnimatedButton* disableBoosterModeButton = nullptr;
    /// The overlay's running fade-in, which a fade-out cancels.
    Core::TweenId ingameBoosterBgTweenId = 0;

    /// The level being played (the board's).
    const Common::Level& CurrentLevel() const { return gameBoard->level; }

    // ---- Flow -----------------------------------------------------------------------------------
    /// Opens the goals reminder, which starts play when it closes.
    void OpenStartPopup();
    void StartGame();
    /// The end-of-level decision after every settled gravity pass, at the end of the time and
    /// when a countdown candy runs out. Taken once per end (gameFinished guards it).
    void CheckEndGame() override;
    void EndGame();
    /// Stores what the win earned, then opens the win popup. The board calls it when its
    /// end-of-level award has played out.
    void OpenWinPopup() override;
    void OpenNoMovesOrTimePopup();
    /// Takes a life and opens the lose popup.
    void OpenLosePopup();
    /// The player paid: more moves, seconds or countdown turns, and play goes on.
    void Continue();
    /// Rebuilds the level from its file and shows the goals again.
    void RestartGame();
    /// The pause button: closes the settings (or exit) popup when it is in front, else opens
    /// the settings. Ignored while the goals show and once the level has ended, so it can never
    /// dismiss a popup the flow waits on.
    void OnPauseButtonPressed();
    void ShowComplimentText(UI::ComplimentType type) override;

    // ---- Booster mode -----------------------------------------------------------------------------
    /// Arms an in-level booster: the overlay names it, the cancel button shows, and presses on
    /// the board go to the booster handlers. Under the tutorial's overlay the texts and the
    /// (then not pressable) cancel button move above it, onto "Canvas", and the panel stays hidden.
    void EnableBoosterMode(UI::BuyBoosterButton* button);
    /// Leaves booster mode: after a booster took effect, by the cancel button, by the tutorial,
    /// and when the level ends.
    void DisableBoosterMode() override;
    void FadeInInGameBoosterOverlay();
    void FadeOutInGameBoosterOverlay();

    /// True when this frame's input goes to the board: play runs and no popup but the tutorial
    /// is in front.
    bool AcceptsInput() const;
    /// The clock and the hint stand still while the pause or leave popup is open.
    void HoldTimersWhilePaused();

    // ---- What the board asks ------------------------------------------------------------------
    int LastSelectedLevel() const override;
    /// Asks the tutorial (none set: no level has one). A pending one holds back the starting
    /// boosters and a time level's clock until it ends.
    bool HasPendingTutorial(int levelId) const override;
    void SetTutorial(ILevelTutorial* tutorial) { levelTutorial = tutorial; }
    void PlaySound(std::string_view name, bool loop) override;
    void OpenPopup(std::string_view path) override;
    using Core::BaseScene::OpenPopup;

    void Update(float deltaTime) override;

    /// The compliment banners handed out so far (reused once hidden).
    const std::vector<UI::ComplimentText*>& ComplimentTexts() const { return compliments; }

private:
    Core::Routine OpenNoMovesOrTimePopupAsync();
    Core::Routine HideComplimentAfter(UI::ComplimentText& text);
    void BuildScene();
    void StartLoader();
    /// The scene's layout manager, once the configuration is read: the canvases' scaling match
    /// and the landscape-only banner slot.
    void StartLayout();
    void FeedPointer();
    void FitCamera();
    /// Lays the cancel button over the pause button and the texts over the overlay, on whichever
    /// canvas holds them.
    void PlaceBoosterModeWidgets();

    std::vector<UI::ComplimentText*> compliments;
    ILevelTutorial* levelTutorial = nullptr;
    bool pointerDown = false;
};

/// Registers the scene factory "GameScene" and the level popups' classes.
void RegisterGameScene();

} // namespace Cordelo::Game::Scenes
