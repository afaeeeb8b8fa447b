#pragma once
// The daily wheel's popup and its button on the map.
//
//   Spinning --Stop!--> Stopping --wheel at rest--> Stopped --Claim--> Claimed --Continue--> closed
//
// The day's use is recorded when the player presses Stop, before the prize is drawn; closing the
// popup while the wheel still turns records nothing. On top of the prize comes the daily bonus,
// whose step rises with each consecutive day of use and restarts after the last step or a missed
// day.

#include "data/WheelContent.h"
#include "engine/WallClock.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Swappers.h"
#include "progression/RewardPopups.h"

#include <optional>
#include <vector>

namespace Cordelo::Core {
class BaseScene;
}

namespace Cordelo::Game::UI {
class SpinWheel;
}

namespace Cordelo::Game::Popups {

class SpinWheelPopup : public RewardPopup {
public:
    enum class State { Spinning = 0, Stopping = 1, Stopped = 2, Claimed = 3 };

    ~SpinWheelPopup() override;
    /// Reads the wheel's content and builds the wheel and the daily steps.
    void OnCreate() override;
    /// Works out today's daily step, shows the steps and starts the wheel.
    void OnStart() override;

    /// The action button: Stop!, Claim, Continue.
    void OnButtonPressed();
    void OnCloseButtonPressed();
    /// The wheel came to rest with its prize (only while stopping): shows the prize and stops.
    void OnSpinWheelFinished(const std::vector<Common::RewardPayout>& payouts);
    /// The controller's back action: claims a stopped prize, else nothing.
    void OnClaimPrize();

    static bool IsTheCurrentDay(Core::DateTime toBeVerified, Core::DateTime referenceDate);
    static bool IsTheNextDay(Core::DateTime toBeVerified, Core::DateTime referenceDate);
    /// Whether "daily_reward_date" holds a readable date.
    static bool HasDailyRewardDate();
    static std::optional<Core::DateTime> GetDailyRewardDate();
    static int GetDailyRewardDays();
    /// Stores now in "daily_reward_date" and `days` in "daily_reward_days", and saves.
    static void SetDailyRewardDate(int days);
    /// Today's step of a ladder of `steps` steps from what is stored: the next step after a use
    /// yesterday (the first again after the last), the same step after a use today (or on a date
    /// after today: the clock was set back), the first after a missed day or none. Never below 0
    /// or past the last step.
    static int TodaysDailyStep(int steps, Core::DateTime today);

    void SetDailyRewardEnabled(int index, bool enabled);
    void SetState(State newState);
    void SetButtonState(bool isActionEnabled, bool isCloseEnabled);

    State CurrentState() const { return state; }
    int DailyRewardDays() const { return dailyRewardDays; }
    const std::vector<std::int32_t>& CoinRewards() const { return coinRewards; }
    bool HasContent() const { return content.has_value(); }

    UI::SpinWheel* spinWheel = nullptr;
    Core::AnimatedButton* actionButton = nullptr;
    Core::AnimatedButton* closeButton = nullptr;
    Core::Ui::Widget* rewardsPanel = nullptr;
    Core::Ui::Widget* instructionsPanel = nullptr;
    Core::Ui::Widget* currentReward = nullptr;
    std::vector<Core::Ui::Widget*> dailyRewards;
    std::vector<std::int32_t> coinRewards;
    int dailyRewardDays = 0;

private:
    /// One daily step's looks that flip between reached and not yet reached.
    struct DailyStep {
        Core::SpriteSwapper back;
        Core::ColorSwapper coin;
        Core::EffectSwapper effect;
        Core::Ui::Text* text = nullptr;
    };
    void BuildDailySteps();
    void SetActionText(std::string_view key, std::string_view fallback);

    std::optional<Common::WheelContent> content;
    std::vector<DailyStep> steps;
    std::vector<RewardUiElement*> rewardElements;
    Core::Ui::Text* actionText = nullptr;
    Core::SpriteSwapper actionSprite;
    Core::ColorSwapper closeColor;
    State state = State::Spinning;
    bool navigationTaken = false;
    bool navigationBefore = true;
};

/// The wheel's button on the map; hidden once the wheel was used today.
class SpinWheelButton : public Core::AnimatedButton {
public:
    static constexpr const char* PopupPath = "Popups/SpinWheelPopup";

    SpinWheelButton();
    /// Shows itself unless the wheel was used today (or the wheel's file is refused).
    void Start(Core::BaseScene& scene);
    /// Opens the wheel's popup on the map, unless a popup is open.
    void OnSpinWheelPressed();
    void SetEnabled(bool enabled);

    Core::BaseScene* baseScene = nullptr;
};

/// Registers the popup's class; once at start-up.
void RegisterSpinWheelPopup();

} // namespace Cordelo::Game::Popups
