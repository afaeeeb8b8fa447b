#pragma once
// The heads-up display of a played level: moves or seconds left, the score, one icon per goal
// with what is still missing, the star bar with the avatar, and the praise banners of cascades.
// Everything is pushed by the board through IGameUi; the HUD never polls.
//
//   GameUi ............ the HUD controller, its own canvas "GameUICanvas" (portrait: a top bar;
//                       landscape: a side column)
//   GoalUiElement ..... one goal icon with its amount, tick and cross (also used by the end popups)
//   ProgressBar ....... the star bar: a filled bar, three ProgressStars and the avatar
//   ComplimentText .... "Good", "Super" or "Yummy" over the board for a moment
//   booster bar ....... the four in-level boosters (portrait: under the board; landscape: in
//                       the side column), and booster mode's overlay over the top bar or column

#include "board/GameBoardHost.h"
#include "data/GameConfiguration.h"
#include "data/Level.h"
#include "board/GameState.h"
#include "level/BoosterBar.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"

#include <functional>
#include <string>
#include <vector>

namespace Cordelo::Game::UI {

/// One goal icon: the goal's picture, the amount still missing, a tick once met and, on the end
/// popups, a cross for a goal not met.
class GoalUiElement : public Core::Ui::Widget {
public:
    GoalUiElement();

    Core::Ui::Image* image = nullptr;
    Core::Ui::Text* amountText = nullptr;
    Core::Ui::Widget* tickImage = nullptr;
    Core::Ui::Widget* crossImage = nullptr;
    bool isCompleted = false;
    /// The goal shown; owned by the level (the board's or a popup's copy), not by the icon.
    Common::Goal* currentGoal = nullptr;
    int targetAmount = 0;
    int currentAmount = 0;

    /// Shows this goal: its icon ("Game/<Colour>Candy", "Game/<member>", "Game/Chocolate") and
    /// the amount to collect ("All" for the chocolate goal).
    virtual void Fill(Common::Goal* goal);
    /// Follows the counters: the amount left (never below 0), and the tick with "ReachedGoal"
    /// once met. The chocolate goal is completed here, the first update after the last one went.
    virtual void UpdateGoal(const Common::GameState& state);
    /// Tick for a met goal, cross for one not met; the amount is hidden either way.
    void SetCompletedTick(bool completed);
    /// How many of the next amounts below the shown one are made ahead: a match takes three or
    /// more of a colour at once, a blast many.
    static constexpr int AmountsAhead = 5;

private:
    /// The amount still missing: shown, and the next ones below it made ahead.
    void ShowAmount(int missing);
};

/// A star of the star bar.
class ProgressStar : public Core::Ui::Image {
public:
    explicit ProgressStar(std::string name = "Star");
    std::string onSprite = "UI/StarOn";
    std::string offSprite = "UI/StarOff";
    void Activate();
    void Deactivate();
    bool IsOn() const { return image == onSprite; }
};

/// The star bar: fills towards the 3-star score and lights a star at each threshold.
class ProgressBar : public Core::Ui::Widget {
public:
    explicit ProgressBar(std::string name = "ProgressBar");

    Core::Ui::Image* background = nullptr;
    Core::Ui::Image* progressBarImage = nullptr;
    ProgressStar* star1Image = nullptr;
    ProgressStar* star2Image = nullptr;
    ProgressStar* star3Image = nullptr;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    Core::Ui::Image* girlAvatar = nullptr;
    Core::Ui::Image* boyAvatar = nullptr;
    /// The avatar in use ("avatar_selected": 0 the girl, else the boy); it gets "Happy".
    Core::Ui::Image* avatarAnimator = nullptr;
    bool star1Achieved = false;
    bool star2Achieved = false;
    bool star3Achieved = false;

    /// Picks the avatar from the player's choice.
    void ChooseAvatar();
    /// Empties the bar, puts the stars out and takes the three thresholds.
    void Fill(int score1, int score2, int score3);
    /// Whole percent of the 3-star score; 0 when that score is 0.
    int GetProgressValue(int value) const;
    void UpdateProgressBar(int score);
    /// The stars' places along the bar (after a layout change of the bar).
    void PlaceStars();
};

/// A praise banner shown over the board during a cascade; hides itself after a moment.
class ComplimentText : public Core::Ui::Image {
public:
    static constexpr double ShowTime = 1.2;
    ComplimentText();
    std::string goodSprite = "UI/Compliment/Good";
    std::string superSprite = "UI/Compliment/Super";
    std::string yummySprite = "UI/Compliment/Yummy";
    /// Shows the banner of that kind and plays "ComplimentText".
    void SetComplimentType(ComplimentType type);
    ComplimentType Type() const { return type; }

private:
    ComplimentType type = ComplimentType::Good;
};

/// The HUD of the game scene. It is its own canvas ("GameUICanvas"), under the popups' canvas.
class GameUi : public Core::Ui::Canvas, public Common::IGameUi {
public:
    /// Below this many moves or seconds the limit takes the alert colour.
    static constexpr int AlertLimit = 5;
    static constexpr float TimeFontSize = 200.0f;
    static constexpr double PulseTime = 0.25;
    static constexpr float GoalScaleWhenCrowded = 0.8f;
    /// Portrait: the top bar's side margins; the right one holds the pause button.
    static constexpr float PortraitLeftMargin = 20.0f;
    static constexpr float PortraitRightMargin = 150.0f;

    GameUi();

    Core::Ui::Widget* goalGroup = nullptr;
    /// Pictures beside the limit; none by default (the label names the limit).
    std::string spriteMoves;
    std::string spriteTime;
    Core::Ui::Image* limitImage = nullptr;
    Core::Ui::Text* limitText = nullptr;
    Core::Ui::Text* scoreText = nullptr;
    ProgressBar* progressBar = nullptr;
    Core::Ui::Widget* scoreGoalItem = nullptr;
    Core::Ui::Text* scoreGoalItemText = nullptr;
    Core::Ui::Widget* scoreGoalOnlyItem = nullptr;
    Core::Ui::Text* scoreGoalOnlyItemText = nullptr;
    Core::Color limitNormalColor = Core::Color::White();
    Core::Color limitAlertColor = Core::Color::FromHex(0xFF4F6D);
    /// The pause button ("SettingsButton"); the scene binds it.
    Core::AnimatedButton* settingsButton = nullptr;
    /// The in-level booster bar: lollipop, bomb, switch, colour bomb.
    BoosterBar* boosterBar = nullptr;
    /// Booster mode's overlay over the top bar (portrait) or the column (landscape), its title and
    /// description, and the button that cancels booster mode. The scene drives them; the texts
    /// and the button are moved between this canvas and the scene's "Canvas" (over the tutorial).
    Core::Ui::Image* ingameBoosterPanel = nullptr;
    Core::Ui::Text* ingameBoosterTitleText = nullptr;
    Core::Ui::Text* ingameBoosterDescText = nullptr;
    Core::AnimatedButton* disableBoosterModeButton = nullptr;
    /// Where the two texts stand on the overlay, whichever canvas holds them.
    Core::Ui::Widget* boosterTitlePlace = nullptr;
    Core::Ui::Widget* boosterDescPlace = nullptr;
    /// The banner's place in landscape (empty until the banner fills it).
    Core::Ui::Widget* bannerSlot = nullptr;

    // ---- What the board pushes ------------------------------------------------------------------
    void SetLimitType(Common::LimitType type) override;
    /// Moves left, or seconds as "MM:SS"; below 5 the alert colour, and for time "Countdown"
    /// with a pulse.
    void SetLimit(int amount, bool timeFormat) override;
    void SetScore(int score) override;
    /// The goal icons of the level, with the crowded-panel scale rule.
    void SetGoals(const Common::Level& level) override;
    void SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals, bool scaleImages);
    void SetProgressBarThresholds(int score1, int score2, int score3) override { InitializeProgressBar(score1, score2, score3); }
    void InitializeProgressBar(int score1, int score2, int score3);
    void SetProgressBar(int score) override;
    void UpdateGoals(const Common::GameState& state) override;
    /// The rises of the score a match of three, four and five candies brings under this
    /// configuration: the score's likely next values are made ahead from them (see Ui::Text's
    /// textsAhead) until the level's own rises take their place.
    void ExpectScoreRises(const Common::GameConfiguration& configuration);

    /// The goal icons now shown, in order.
    std::vector<GoalUiElement*> GoalElements() const;
    /// The current limit text's colour-coded state, for the screen and tests.
    bool IsLimitAlert() const { return limitAlert; }

    /// The header panel (limit, score, goals): the top bar in portrait, the side column in landscape.
    const Core::Ui::Widget* HeaderPanel() const { return topPanel; }
    /// Lays the HUD out for the screen's orientation.
    void ApplyOrientation(bool landscape);
    bool IsLandscapeLayout() const { return landscapeLayout; }
    /// Shrinks the landscape column to the screen's height (an ultra-wide screen is short).
    void FitLandscapeColumn(Core::ScreenSize screen);
    void Update(float deltaTime) override;

private:
    Core::Ui::Image* topPanel = nullptr;
    Core::Ui::Widget* limitPanel = nullptr;
    Core::Ui::Widget* scorePanel = nullptr;
    Core::Ui::Widget* goalsPanel = nullptr;
    bool limitAlert = false;
    /// The score shown, and the different amounts it rose by last, the latest first.
    int shownScore = 0;
    std::vector<int> scoreRises;
    bool landscapeLayout = false;
    bool layoutApplied = false;
};

/// Lays `widget`, a direct child of a canvas, over the screen rectangle of `marker`, which may
/// live on another canvas.
void PlaceOver(Core::Ui::Widget& widget, const Core::Ui::Widget& marker);

/// Formats seconds as "MM:SS" with the whole minutes (an hour shows 60:00, not 00:00).
std::string FormatLimitTime(int seconds);
/// Plays a sound by name through the sound manager (straight to the audio device without one).
void PlayUiSound(std::string_view name);
/// The goal's icon resource: "Game/<Colour>Candy", "Game/<member>", "Game/Chocolate"; empty for a
/// score goal.
std::string GoalIconPath(const Common::Goal& goal);

} // namespace Cordelo::Game::UI
