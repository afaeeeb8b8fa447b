/*
 * Runs the daily prize as a chain of states: Spinning, Stopping, Stopped, Claimed. OnStart works
 * out today's step and sets the wheel going; the first press records the day and asks the wheel to
 * stop. When the wheel has come to rest it raises OnFinish, which leads to Stopped, where the
 * day's coins are paid. A further press claims and the last one closes. The map's button reads the
 * same stored date when it starts, to decide whether to show at all.
 */
#include "progression/SpinWheelPopup.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/ui/UiSystem.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SoundManager.h"
#include "progression/NotificationManager.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RewardDays.h"
#include "progression/SpinWheel.h"

#include <algorithm>

namespace Cordelo::Game::Popups {

using Core::Color;
namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

namespace {

Localization::LocalizationManager& Texts() { return Localization::LocalizationManager::Instance(); }

/// Every image and text under a node, for dimming the wheel once it has paid.
void CollectGraphics(Core::Node& node, std::vector<Core::Node*>& graphics)
{
    // Walks the whole tree below the node, including children of pictures and texts; the starting
    // node itself is not collected.
    for (const auto& child : node.Children()) {
        if (dynamic_cast<Ui::Image*>(child.get()) || dynamic_cast<Ui::Text*>(child.get())) {
            graphics.push_back(child.get());
        }
        CollectGraphics(*child, graphics);
    }
}

} // namespace

// ---- SpinWheelPopup ----------------------------------------------------------------------------

SpinWheelPopup::~SpinWheelPopup()
{
    // The popup can be destroyed between stopping and claiming. The navigation switch belongs to
    // the shared UiSystem, so without this it would stay off for the screens that follow.
    if (navigationTaken) {
        Ui::UiSystem::Instance().navigationEnabled = navigationBefore;
    }
}

void SpinWheelPopup::OnCreate()
{
    RewardPopup::OnCreate();
    // This stays empty when the wheel file cannot be used; OnStart checks for that and closes.
    content = Common::LoadWheelContent();
    actionButton = WidgetAs<Core::AnimatedButton>("ActionButton");
    closeButton = WidgetAs<Core::AnimatedButton>("CloseButton");
    rewardsPanel = WidgetAs<Ui::Widget>("RewardsPanel");
    instructionsPanel = WidgetAs<Ui::Widget>("InstructionsPanel");
    currentReward = WidgetAs<Ui::Widget>("CurrentReward");
    actionText = WidgetAs<Ui::Text>("ActionText");
    if (actionButton) {
        actionButton->onClick.Add([this] { OnButtonPressed(); });
        actionSprite.image = actionButton;
        actionSprite.enabledSprite = "UI/Button";
        actionSprite.disabledSprite = "UI/ButtonDisabled";
    }
    if (closeButton) {
        closeButton->onClick.Add([this] { OnCloseButtonPressed(); });
        closeColor.graphic = closeButton;
        closeColor.disabledColor = Color{1.0f, 1.0f, 1.0f, 0.35f};
    }
    // The layout decides how many reward slots there are: Reward0, Reward1 and so on, up to the
    // first name not found. A gap ends the search, so Reward0, Reward1 and Reward3 give two slots.
    for (int index = 0;; ++index) {
        const std::string holder = "Reward" + std::to_string(index);
        if (!Find(holder)) {
            break;
        }
        if (RewardUiElement* element = AddRewardElement(*this, holder, 46.0f)) {
            rewardElements.push_back(element);
        }
    }
    if (auto* holder = WidgetAs<Ui::Widget>("WheelHolder")) {
        spinWheel = &holder->CreateChild<UI::SpinWheel>();
        spinWheel->StretchToParent();
        spinWheel->OnTick.Add([] {
            if (Core::SoundManager::instance) {
                Core::SoundManager::instance->PlaySound("WheelTick");
            }
        });
        // The wheel grants the payouts before it raises this event, so the handler only has to
        // show them and must not grant them again.
        spinWheel->OnFinish.Add([this](const std::vector<Common::RewardPayout>& payouts) { OnSpinWheelFinished(payouts); });
        if (content) {
            spinWheel->SetItems(content->items);
        }
    }
    if (content) {
        // These must be in place before BuildDailySteps, which makes one step for each entry.
        coinRewards = content->coinRewards;
    }
    BuildDailySteps();
}

void SpinWheelPopup::BuildDailySteps()
{
    auto* row = WidgetAs<Ui::Widget>("DailyRewards");
    // With no row or no coin rewards, both step lists stay empty; the range checks in OnStart and
    // SetDailyRewardEnabled rely on their sizes.
    if (!row || coinRewards.empty()) {
        return;
    }
    const float count = float(coinRewards.size());
    for (std::size_t index = 0; index < coinRewards.size(); ++index) {
        // Each step takes an equal share of the row.
        auto& step = row->CreateChild<Ui::Widget>("Day" + std::to_string(index));
        // With five steps, for example, step 1 reaches from 0.2 to 0.4 of the row's width.
        step.anchorMin = {float(index) / count, 0.0f};
        step.anchorMax = {float(index + 1) / count, 1.0f};
        step.sizeDelta = {-10.0f, 0.0f};
        auto& back = step.CreateChild<Ui::Image>("Back", "UI/ButtonDisabled");
        back.anchorMin = {0.0f, 0.0f};
        back.anchorMax = {1.0f, 0.72f};
        back.sizeDelta = {0.0f, 0.0f};
        back.SetSliced(60.0f, 0.6f);
        auto& coin = step.CreateChild<Ui::Image>("Coin", "UI/Coin");
        coin.anchorMin = {0.0f, 0.36f};
        coin.anchorMax = {0.0f, 0.36f};
        coin.sizeDelta = {44.0f, 44.0f};
        coin.anchoredPosition = {30.0f, 0.0f};
        coin.preserveAspect = true;
        auto& text = step.CreateChild<Ui::Text>("Text", "+ " + std::to_string(coinRewards[index]));
        text.anchorMin = {0.0f, 0.0f};
        text.anchorMax = {1.0f, 0.72f};
        text.sizeDelta = {-50.0f, 0.0f};
        text.anchoredPosition = {22.0f, 2.0f};
        text.fontSize = 30.0f;
        text.wrap = false;
        text.color = Color::White();
        text.SetOutline(Color::FromHex(0x3A1450), 3.0f);
        // Steps count from 0 inside the code, but the player sees the first as day 1.
        auto& day = step.CreateChild<Ui::Text>("DayText", Texts().Localize("DailyReward.Day", "Day {0}", {int(index) + 1}));
        day.anchorMin = {0.0f, 0.72f};
        day.anchorMax = {1.0f, 1.0f};
        day.sizeDelta = {0.0f, 0.0f};
        day.fontSize = 26.0f;
        day.wrap = false;
        day.color = Color::FromHex(0x6B2D5C);
        DailyStep looks;
        looks.back.image = &back;
        looks.back.enabledSprite = "UI/Button";
        looks.back.disabledSprite = "UI/ButtonDisabled";
        looks.coin.graphic = &coin;
        looks.coin.disabledColor = Color{1.0f, 1.0f, 1.0f, 0.45f};
        looks.effect.effects = {&text};
        looks.effect.enabledColor = Color::FromHex(0x1E5A20, 0.8f);
        looks.effect.disabledColor = Color::FromHex(0x404040, 0.6f);
        looks.text = &text;
        // The copied looks hold plain pointers to the pictures and texts owned by the step. Both
        // lists grow together, so one index means the same day in steps, dailyRewards and
        // coinRewards.
        steps.push_back(looks);
        dailyRewards.push_back(&step);
    }
}

void SpinWheelPopup::OnStart()
{
    RewardPopup::OnStart();
    if (!content || !spinWheel) {
        // The file was refused (logged): nothing to spin, and nothing recorded.
        Close();
        return;
    }
    dailyRewardDays = TodaysDailyStep(int(coinRewards.size()), Core::WallClock::Now());
    for (int index = 0; index < int(coinRewards.size()); ++index) {
        // Every step up to and including today's is lit: with today at index 2, steps 0, 1 and 2
        // are on and the later ones grey.
        SetDailyRewardEnabled(index, index <= dailyRewardDays);
    }
    // The step list can be empty even when there are coin rewards, if the layout has no row for
    // them; the check then also avoids dividing by nought.
    if (currentReward && dailyRewardDays < int(dailyRewards.size())) {
        // The marker keeps its height; only its place along the row follows today's step.
        const float count = float(dailyRewards.size());
        // The half puts the marker in the middle of the step: index 1 of five gives 1.5 / 5 = 0.3.
        currentReward->anchorMin.x = currentReward->anchorMax.x = (float(dailyRewardDays) + 0.5f) / count;
    }
    SetState(State::Spinning);
}

// Gives the index of today's step in the run of daily coins. With five steps and index 2 stored, a
// last use yesterday gives 3, one today gives 2 again, and one three days ago gives 0. After index
// 4, the next day starts over at 0.
int SpinWheelPopup::TodaysDailyStep(int stepCount, Core::DateTime today)
{
    const Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const std::optional<Core::DateTime> used = Common::ReadCultureDate(store, Keys::DailyRewardDate);
    if (!used || stepCount <= 0) {
        return 0;
    }
    const int last = stepCount - 1;
    // The stored index may come from a longer list. With five steps a stored 6 is read as 4, the
    // last, so the next day wraps to 0 instead of running past the end.
    const int stored = std::min(Common::ReadDailyRewardDays(store), last);
    if (Common::IsTheNextDay(today, *used)) {
        return stored >= last ? 0 : stored + 1;
    }
    // A use dated today, or later than today because the clock was set back, keeps its step: the
    // run neither advances nor breaks.
    if (Common::CalendarDay(*used) >= Common::CalendarDay(today)) {
        return stored;
    }
    // At least one whole day was missed, so the run begins again.
    return 0;
}

void SpinWheelPopup::SetDailyRewardEnabled(int index, bool enabled)
{
    // The bound is the number of steps built, which is nought when the layout has no row, whatever
    // the number of coin rewards.
    if (index < 0 || index >= int(steps.size())) {
        return;
    }
    DailyStep& step = steps[std::size_t(index)];
    step.back.SetEnabled(enabled);
    step.coin.SetEnabled(enabled);
    step.effect.SetEnabled(enabled);
    if (step.text) {
        step.text->text = "+ " + std::to_string(coinRewards[std::size_t(index)]);
    }
}

void SpinWheelPopup::SetButtonState(bool isActionEnabled, bool isCloseEnabled)
{
    if (actionButton) {
        actionButton->SetInteractable(isActionEnabled);
        actionSprite.SetEnabled(isActionEnabled);
    }
    if (closeButton) {
        closeButton->SetInteractable(isCloseEnabled);
        closeColor.SetEnabled(isCloseEnabled);
    }
    Ui::UiSystem& ui = Ui::UiSystem::Instance();
    // Exactly one button takes the selection, and the action button comes first when both are
    // enabled. With both disabled the selection is left where it was.
    if (isActionEnabled && actionButton) {
        ui.Select(actionButton);
    } else if (isCloseEnabled && closeButton) {
        ui.Select(closeButton);
    }
}

void SpinWheelPopup::SetActionText(std::string_view key, std::string_view fallback)
{
    if (actionText) {
        actionText->text = Texts().Localize(key, fallback);
    }
}

void SpinWheelPopup::SetState(State newState)
{
    // Set before the work below, so that anything called from there already sees the new state.
    state = newState;
    Ui::UiSystem& ui = Ui::UiSystem::Instance();
    switch (newState) {
    case State::Spinning:
        // The wheel is used without a check here because OnStart enters this state only after
        // making sure there is one.
        spinWheel->StartSpin();
        SetButtonState(true, true);
        SetActionText("DailyReward.Stop", "Stop!");
        break;
    case State::Stopping:
        // The use is recorded before the wheel slows down, so quitting during the slow-down does
        // not give a second spin that day. The index stored is today's; TodaysDailyStep adds the
        // one tomorrow.
        SetDailyRewardDate(dailyRewardDays);
        spinWheel->StopSpin();
        SetButtonState(false, false);
        // The earlier setting is remembered only once. Taken again while navigation is already
        // off, it would be replaced by false and the real setting lost.
        if (!navigationTaken) {
            navigationBefore = ui.navigationEnabled;
            navigationTaken = true;
        }
        ui.navigationEnabled = false;
        break;
    case State::Stopped: {
        // Without coin rewards the index is 0 and the size is 0, so nothing is paid.
        if (dailyRewardDays < int(coinRewards.size())) {
            Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
            Common::CoinsSystem fallback;
            Common::CoinsSystem& coins = manager && manager->coinsSystem ? *manager->coinsSystem : fallback;
            coins.BuyCoins(coinRewards[std::size_t(dailyRewardDays)]);
            // Saved at once, so the coins do not depend on the player going on to claim.
            Core::PreferenceStore::Instance().Save();
        }
        // Closing stays disabled: the only way on from here is to claim, which also gives
        // navigation back and schedules the reminder.
        SetButtonState(true, false);
        SetActionText("DailyReward.Claim", "Claim");
        std::vector<Core::Node*> graphics;
        // Collecting from the turning part dims the segments but not the pointer, which is the
        // wheel's sibling.
        CollectGraphics(*spinWheel->wheel, graphics);
        for (Core::Node* graphic : graphics) {
            // A throwaway swapper is enough, as its disabled colour is applied once and this popup
            // never lights the wheel again.
            Core::ColorSwapper dim;
            dim.graphic = graphic;
            dim.disabledColor = Color::FromHex(0xB0B0B8);
            dim.SetEnabled(false);
        }
        // The map's button worked out its visibility when the scene started, so it has to be
        // hidden by hand now that the day is used.
        if (Core::BaseScene* scene = parentScene.Get()) {
            if (auto* button = dynamic_cast<SpinWheelButton*>(scene->Find("SpinWheelButton"))) {
                button->SetEnabled(false);
            }
        }
        if (rewardsPanel) {
            rewardsPanel->SetActive(true);
        }
        break;
    }
    case State::Claimed: {
        SetButtonState(true, true);
        SetActionText("DailyReward.Continue", "Continue");
        if (navigationTaken) {
            ui.navigationEnabled = navigationBefore;
            // Cleared so that the destructor does not put the old setting back a second time, over
            // a change made since.
            navigationTaken = false;
        }
        if (rewardsPanel) {
            rewardsPanel->SetActive(false);
        }
        if (instructionsPanel) {
            instructionsPanel->SetActive(true);
        }
        if (Common::NotificationManager::AreNotificationsEnabled()) {
            // The reminder is due 86400 seconds, that is 24 hours, after the claim, not at the
            // next midnight.
            Common::NotificationManager::instance->ScheduleNotification(
                Texts().Localize("Notification.WheelTitle", "The Wheel of Fortune awaits you"),
                Texts().Localize("Notification.WheelText", "Spin it daily for free rewards!"),
                Core::WallClock::Now().AddSeconds(86400.0), Common::NotificationManager::TAG_WHEEL);
        }
        break;
    }
    }
}

void SpinWheelPopup::OnButtonPressed()
{
    if (IsClosing()) {
        return;
    }
    switch (state) {
    case State::Spinning: SetState(State::Stopping); break;
    case State::Stopped: SetState(State::Claimed); break;
    case State::Claimed: Close(); break;
    // Presses do nothing while the wheel slows down; only its finish event leads out of this
    // state.
    case State::Stopping: break;
    }
}

void SpinWheelPopup::OnCloseButtonPressed()
{
    // Closing is allowed before the stop, when nothing has been recorded yet, and after the claim.
    // The state is tested here as well, so the rule does not rest on the button being disabled.
    if (!IsClosing() && (state == State::Spinning || state == State::Claimed)) {
        Close();
    }
}

void SpinWheelPopup::OnSpinWheelFinished(const std::vector<Common::RewardPayout>& payouts)
{
    // Only the finish that follows a stop counts. The first one moves the state on, so a repeated
    // event cannot pay the daily coins twice.
    if (state != State::Stopping) {
        return;
    }
    for (std::size_t index = 0; index < rewardElements.size(); ++index) {
        // One payout with three slots fills the first and hides the other two.
        if (index < payouts.size()) {
            rewardElements[index]->Fill(SpriteFor(payouts[index].subtype), payouts[index].data);
        } else {
            rewardElements[index]->Hide();
        }
    }
    // This comes after the slots are filled, because entering Stopped brings up the panel that
    // shows them.
    SetState(State::Stopped);
}

void SpinWheelPopup::OnClaimPrize()
{
    // Makes the same step as a press on the action button; in any other state, or when called
    // twice, it does nothing.
    if (state == State::Stopped) {
        SetState(State::Claimed);
    }
}

bool SpinWheelPopup::IsTheCurrentDay(Core::DateTime toBeVerified, Core::DateTime referenceDate)
{
    return Common::IsTheCurrentDay(toBeVerified, referenceDate);
}

bool SpinWheelPopup::IsTheNextDay(Core::DateTime toBeVerified, Core::DateTime referenceDate)
{
    return Common::IsTheNextDay(toBeVerified, referenceDate);
}

bool SpinWheelPopup::HasDailyRewardDate()
{
    return GetDailyRewardDate().has_value();
}

std::optional<Core::DateTime> SpinWheelPopup::GetDailyRewardDate()
{
    return Common::ReadCultureDate(Core::PreferenceStore::Instance(), Keys::DailyRewardDate);
}

// The index as stored, for the day of the last use; TodaysDailyStep is what limits it to the list
// and moves it on.
int SpinWheelPopup::GetDailyRewardDays()
{
    return Common::ReadDailyRewardDays(Core::PreferenceStore::Instance());
}

void SpinWheelPopup::SetDailyRewardDate(int days)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    // Date and index are written together because TodaysDailyStep reads them as a pair: the date
    // tells whether the index still counts.
    Common::WriteCultureDate(store, Keys::DailyRewardDate, Core::WallClock::Now());
    Common::WriteDailyRewardDays(store, days);
    store.Save();
}

// ---- SpinWheelButton ---------------------------------------------------------------------------

SpinWheelButton::SpinWheelButton() : AnimatedButton("SpinWheelButton", "UI/Wheel")
{
    preserveAspect = true;
    auto& label = CreateChild<Ui::Text>("Label", Texts().Localize("DailyReward.Spin", "Spin"));
    label.anchorMin = {0.0f, 0.0f};
    label.anchorMax = {1.0f, 0.0f};
    label.pivot = {0.5f, 0.5f};
    // No wider than the wheel: the button stands at the screen's edge, and a long word shrinks.
    label.sizeDelta = {0.0f, 48.0f};
    label.anchoredPosition = {0.0f, 8.0f};
    label.fontSize = 38.0f;
    label.wrap = false;
    label.color = Color::White();
    label.SetOutline(Color::FromHex(0x6A2A8A), 5.0f);
    onClick.Add([this] { OnSpinWheelPressed(); });
}

void SpinWheelButton::Start(Core::BaseScene& scene)
{
    baseScene = &scene;
    const bool usedToday =
        Common::WasTakenToday(Core::PreferenceStore::Instance(), Keys::DailyRewardDate, Core::WallClock::Now());
    // A refused wheel file was logged; the button then stays away rather than open nothing.
    const bool contentReadable = Common::LoadWheelContent().has_value();
    SetEnabled(!usedToday && contentReadable && Core::Resources::Exists(PopupPath));
}

void SpinWheelButton::OnSpinWheelPressed()
{
    // Until Start has supplied the scene a press does nothing, and an open popup keeps a second
    // one from being stacked on it.
    if (!baseScene || baseScene->IsPopupOpen()) {
        return;
    }
    baseScene->OpenPopup<SpinWheelPopup>(PopupPath, {}, true, 0.0);
}

void SpinWheelButton::SetEnabled(bool enabled)
{
    // Disabled means hidden altogether here, not greyed out as the popup's own buttons are.
    SetActive(enabled);
}

void RegisterSpinWheelPopup()
{
    Core::RegisterPopupClass<SpinWheelPopup>("SpinWheelPopup");
}

} // namespace Cordelo::Game::Popups
