/*
 * Builds the in-game heads-up display as one canvas: the remaining limit, goal icons, score, star
 * bar, booster bar and booster-mode overlay. The canvas constructor creates the widgets once.
 * Later calls only push new values into them, except for the goal icons, which are rebuilt
 * whenever goals are set. Setters take plain numbers or the game state, and each goal icon or star
 * remembers what it has already celebrated, so sounds and animations do not repeat on every
 * refresh. Update polls the window size and switches between a portrait bar and a landscape
 * column. Several texts also carry a list of strings they are likely to show next, which must be
 * refreshed together with the text itself.
 */
#include "level/Hud.h"

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SoundManager.h"

#include <algorithm>
#include <cstdio>

namespace Cordelo::Game::UI {

using Common::Goal;
using Core::Color;
using Core::Vec2;
namespace Ui = Core::Ui;

// ---- Helpers --------------------------------------------------------------------------------------

std::string FormatLimitTime(int seconds)
{
    // Negative input shows as 00:00. The width of two digits is a minimum, so 75 gives 01:15 and
    // 6000 gives 100:00; even the largest int needs only 11 characters and a terminator, which
    // fits the buffer.
    const int clamped = std::max(seconds, 0);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", clamped / 60, clamped % 60);
    return text;
}

void PlayUiSound(std::string_view name)
{
    // Without a sound manager instance the effect goes straight to the platform audio, so UI code
    // can ask for a sound whether or not the manager exists.
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->PlaySound(name);
    } else {
        Core::Platform::Audio().PlayEffect(name, false);
    }
}

// Builds the resource path from the enum member's name, so renaming a member changes which picture
// is looked up. Goals with no picture of their own, such as a score goal, give an empty path,
// which Fill tests for.
std::string GoalIconPath(const Goal& goal)
{
    if (const auto* candy = goal.As<Common::CollectCandyGoal>()) {
        return "Game/" + std::string(Common::MemberName(candy->candyType)) + "Candy";
    }
    if (const auto* element = goal.As<Common::CollectElementGoal>()) {
        return "Game/" + std::string(Common::MemberName(element->elementType));
    }
    if (const auto* block = goal.As<Common::CollectSpecialBlockGoal>()) {
        return "Game/" + std::string(Common::MemberName(block->specialBlockType));
    }
    if (const auto* collectable = goal.As<Common::CollectCollectableGoal>()) {
        return "Game/" + std::string(Common::MemberName(collectable->collectableType));
    }
    if (goal.Kind() == Common::GoalKind::DestroyAllChocolate) {
        return "Game/Chocolate";
    }
    return {};
}

namespace {

// Anchors the new child to the centre of its parent, so position is an offset from that centre.
// Extra arguments go to the widget's constructor after the name. The parent owns the widget; the
// returned reference is only borrowed, and the pointers kept from it are valid as long as the
// child lives.
template <class T, class... Args>
T& AddWidget(Core::Node& parent, std::string name, Vec2 size, Vec2 position, Args&&... args)
{
    auto& widget = parent.CreateChild<T>(std::move(name), std::forward<Args>(args)...);
    widget.AnchorAt({0.5f, 0.5f}, size, position);
    return widget;
}

Ui::Text& AddText(Core::Node& parent, std::string name, std::string content, float fontSize, Vec2 size, Vec2 position)
{
    auto& text = AddWidget<Ui::Text>(parent, std::move(name), size, position, std::move(content));
    text.fontSize = fontSize;
    text.wrap = false;
    text.SetOutline(Color::FromHex(0x7A2E55), 4.0f);
    return text;
}

// Reads the running total that matches the goal's kind. Chocolate and score goals fall through to
// 0: UpdateGoal handles chocolate before calling this, and SetGoals makes no icon for a score
// goal.
int CountFor(const Goal& goal, const Common::GameState& state)
{
    if (const auto* candy = goal.As<Common::CollectCandyGoal>()) {
        return state.CandyCount(candy->candyType);
    }
    if (const auto* element = goal.As<Common::CollectElementGoal>()) {
        return state.ElementCount(element->elementType);
    }
    if (const auto* block = goal.As<Common::CollectSpecialBlockGoal>()) {
        return state.SpecialBlockCount(block->specialBlockType);
    }
    if (const auto* collectable = goal.As<Common::CollectCollectableGoal>()) {
        return state.CollectableCount(collectable->collectableType);
    }
    return 0;
}

// Gives null when no game loop is current, so callers have to test the result and skip their
// animation in that case.
Core::TweenManager* Tweens()
{
    Core::GameLoop* loop = Core::GameLoop::Current();
    return loop ? &loop->Tweens() : nullptr;
}

} // namespace

// ---- GoalUiElement ------------------------------------------------------------------------------

GoalUiElement::GoalUiElement() : Widget("Goal")
{
    sizeDelta = {150.0f, 170.0f};
    // This picture is the template icon that Fill keeps when the goal's own picture does not
    // exist.
    image = &AddWidget<Ui::Image>(*this, "Image", {120.0f, 120.0f}, {0.0f, 20.0f}, "Game/BlueCandy");
    image->preserveAspect = true;
    amountText = &AddText(*this, "AmountText", "0", 52.0f, {150.0f, 60.0f}, {0.0f, -58.0f});
    // The tick and the cross share one spot at the lower right of the icon. SetCompletedTick
    // switches one on and the other off, so they never overlap.
    auto& tick = AddWidget<Ui::Image>(*this, "TickImage", {64.0f, 64.0f}, {38.0f, -40.0f});
    tick.color = Color::FromHex(0x35C25A);
    AddText(tick, "Mark", "✓", 48.0f, {64.0f, 64.0f}, {0.0f, 0.0f});
    tickImage = &tick;
    auto& cross = AddWidget<Ui::Image>(*this, "CrossImage", {64.0f, 64.0f}, {38.0f, -40.0f});
    cross.color = Color::FromHex(0xE0384F);
    AddText(cross, "Mark", "✗", 48.0f, {64.0f, 64.0f}, {0.0f, 0.0f});
    crossImage = &cross;
    // Neither mark shows until the goal is decided; until then the amount text stands for the
    // progress.
    tickImage->SetActive(false);
    crossImage->SetActive(false);
}

// Keeps a raw pointer to the goal and reads it again on every UpdateGoal, so the goal must outlive
// this element. A null or score goal returns early and leaves the template's picture and text in
// place.
void GoalUiElement::Fill(Goal* goal)
{
    currentGoal = goal;
    if (!goal || goal->Kind() == Common::GoalKind::ReachScore) {
        return;
    }
    const std::string icon = GoalIconPath(*goal);
    // A missing picture keeps the template's icon rather than showing nothing.
    if (!icon.empty() && Core::Resources::Exists(icon)) {
        image->image = icon;
    }
    // This goal has no amount to count down, so it shows a word instead and returns before
    // targetAmount is touched.
    if (goal->Kind() == Common::GoalKind::DestroyAllChocolate) {
        amountText->text = Localization::LocalizationManager::Instance().Localize("Game.All", "All");
        return;
    }
    if (const auto* candy = goal->As<Common::CollectCandyGoal>()) {
        targetAmount = candy->amount;
    } else if (const auto* element = goal->As<Common::CollectElementGoal>()) {
        targetAmount = element->amount;
    } else if (const auto* block = goal->As<Common::CollectSpecialBlockGoal>()) {
        targetAmount = block->amount;
    } else if (const auto* collectable = goal->As<Common::CollectCollectableGoal>()) {
        targetAmount = collectable->amount;
    }
    ShowAmount(targetAmount);
    // Nothing to collect: met before the first move, so it shows as met.
    if (targetAmount <= 0) {
        SetCompletedTick(true);
    }
}

// Compares the state's total with the last one shown and reacts only to a change. The state holds
// totals since the start, not steps, so calling this twice with the same state does nothing the
// second time.
void GoalUiElement::UpdateGoal(const Common::GameState& state)
{
    if (!currentGoal) {
        return;
    }
    // Chocolate is judged by the goal's own completed flag rather than by a count, and isCompleted
    // keeps the tick and sound from firing again on later refreshes.
    if (auto* chocolate = currentGoal->As<Common::DestroyAllChocolateGoal>()) {
        // The board met the goal (CompleteChocolateGoals) just before it refreshed the HUD.
        if (chocolate->completed && !isCompleted) {
            SetCompletedTick(true);
            PlayUiSound("ReachedGoal");
        }
        return;
    }
    // Once met, currentAmount stays equal to the target, so later collecting leaves the icon alone
    // and the sound does not replay.
    if (currentAmount == targetAmount) {
        return;
    }
    const int count = CountFor(*currentGoal, state);
    if (count == currentAmount) {
        return;
    }
    currentAmount = count;
    if (currentAmount >= targetAmount) {
        // One move can overshoot. With a target of 10 and 9 collected, a new total of 12 is stored
        // as 10, so the missing amount is 0 rather than -2 and the early return above works from
        // then on.
        currentAmount = targetAmount;
        SetCompletedTick(true);
        PlayUiSound("ReachedGoal");
    }
    ShowAmount(targetAmount - currentAmount);
    // SetCompletedTick has already hidden the text when the goal was just met, so this animation
    // plays only for partial progress.
    if (amountText->IsActiveSelf()) {
        amountText->SetTrigger("GoalAchieved");
    }
}

// Sets the number still missing and lists the smaller numbers that may follow, nearest first and
// at most AmountsAhead of them. With 3 missing the candidates are 2 and 1; with 1 or 0 missing the
// list stays empty.
void GoalUiElement::ShowAmount(int missing)
{
    amountText->text = std::to_string(missing);
    // 0 is never shown: a met goal shows its tick.
    amountText->textsAhead.clear();
    for (int next = missing - 1; next >= 1 && next >= missing - AmountsAhead; --next) {
        amountText->textsAhead.push_back(std::to_string(next));
    }
}

// Ends the countdown in either case: the number is hidden and replaced by the tick when completed
// is true, or by the cross when it is false. Nothing here turns the number back on.
void GoalUiElement::SetCompletedTick(bool completed)
{
    isCompleted = completed;
    amountText->SetActive(false);
    if (completed) {
        tickImage->SetActive(true);
        crossImage->SetActive(false);
        image->SetTrigger("GoalAchieved");
        tickImage->SetTrigger("GoalAchieved");
    } else {
        crossImage->SetActive(true);
        tickImage->SetActive(false);
    }
}

// ---- Star bar ------------------------------------------------------------------------------------

ProgressStar::ProgressStar(std::string name) : Image(std::move(name))
{
    image = offSprite;
    preserveAspect = true;
}

// Swaps the picture and plays the pop; UpdateProgressBar makes sure this happens once per star
// until the next Fill.
void ProgressStar::Activate()
{
    image = onSprite;
    SetTrigger("Pop");
}

void ProgressStar::Deactivate() { image = offSprite; }

ProgressBar::ProgressBar(std::string name) : Widget(std::move(name))
{
    sizeDelta = {620.0f, 90.0f};
    background = &AddWidget<Ui::Image>(*this, "Background", {480.0f, 44.0f}, {60.0f, 0.0f}, "UI/ProgressBarBack");
    background->SetSliced(30.0f, 0.34f);
    // The fill is a child of the background and is cut off horizontally by fillAmount, from 0 for
    // empty to 1 for full, instead of being resized.
    progressBarImage = &AddWidget<Ui::Image>(*background, "Fill", {468.0f, 32.0f}, {0.0f, 0.0f}, "UI/ProgressBarFill");
    progressBarImage->type = Ui::ImageType::Filled;
    progressBarImage->fillMethod = Core::FillMethod::Horizontal;
    progressBarImage->fillAmount = 0.0f;
    // The zero positions are placeholders; PlaceStars moves the stars along the bar at the end of
    // this constructor.
    star1Image = &AddWidget<ProgressStar>(*this, "Star1", {72.0f, 72.0f}, {0.0f, 0.0f});
    star2Image = &AddWidget<ProgressStar>(*this, "Star2", {72.0f, 72.0f}, {0.0f, 0.0f});
    star3Image = &AddWidget<ProgressStar>(*this, "Star3", {72.0f, 72.0f}, {0.0f, 0.0f});
    // Both avatars are created on the same spot and ChooseAvatar leaves just one active.
    girlAvatar = &AddWidget<Ui::Image>(*this, "GirlAvatar", {110.0f, 110.0f}, {-250.0f, 0.0f}, "Avatars/MarwenHappy");
    boyAvatar = &AddWidget<Ui::Image>(*this, "BoyAvatar", {110.0f, 110.0f}, {-250.0f, 0.0f}, "Avatars/TolvinHappy");
    girlAvatar->preserveAspect = true;
    boyAvatar->preserveAspect = true;
    ChooseAvatar();
    PlaceStars();
}

// Reads the saved choice and points avatarAnimator at the visible avatar, so the happy animation
// is sent to the one the player sees. Both images must exist before this runs.
void ProgressBar::ChooseAvatar()
{
    const bool girl = !Common::ReadBoyAvatarSelected(Core::PreferenceStore::Instance());
    girlAvatar->SetActive(girl);
    boyAvatar->SetActive(!girl);
    avatarAnimator = girl ? girlAvatar : boyAvatar;
}

// Starts the bar over for a level with the three star thresholds, in rising order because the
// third one defines the full bar.
void ProgressBar::Fill(int score1, int score2, int score3)
{
    progressBarImage->fillAmount = 0.0f;
    star1Image->Deactivate();
    star2Image->Deactivate();
    star3Image->Deactivate();
    star1 = score1;
    star2 = score2;
    star3 = score3;
    // The thresholds have to be stored before this call, because the fill and the star positions
    // are both computed from them.
    UpdateProgressBar(0);
    star1Achieved = false;
    star2Achieved = false;
    star3Achieved = false;
}

// Turns a score into a whole percentage of the third star's threshold, rounded down: 1000 out of
// 3000 gives 33. Scores past the third star give more than 100, so callers clamp the result.
int ProgressBar::GetProgressValue(int value) const
{
    // With no threshold set there is nothing to measure against, and the division below would be
    // by zero.
    if (star3 == 0) {
        return 0;
    }
    // 64-bit: a score near the top of the int range times 100 must not overflow.
    return static_cast<int>(static_cast<long long>(value) * 100 / star3);
}

void ProgressBar::UpdateProgressBar(int score)
{
    progressBarImage->fillAmount = std::clamp(static_cast<float>(GetProgressValue(score)) / 100.0f, 0.0f, 1.0f);
    // The flag is held by reference, so setting achieved in the loop writes the bar's own member
    // and is remembered for the next call.
    struct StarStep {
        int threshold;
        bool& achieved;
        ProgressStar* star;
        const char* sound;
    };
    const StarStep steps[] = {{star1, star1Achieved, star1Image, "StarProgressBar1"},
                              {star2, star2Achieved, star2Image, "StarProgressBar2"},
                              {star3, star3Achieved, star3Image, "StarProgressBar3"}};
    for (const StarStep& step : steps) {
        // Each star is tested on its own, so one big jump can award several. With thresholds 1000,
        // 2000 and 3000, going from 500 to 2500 lights the first two in this call, each with its
        // own sound.
        if (score >= step.threshold && !step.achieved) {
            step.achieved = true;
            step.star->Activate();
            if (avatarAnimator) {
                avatarAnimator->SetTrigger("Happy");
            }
            PlayUiSound(step.sound);
        }
    }
    PlaceStars();
}

// Puts each star where the fill will be when its threshold is reached, using the same percentage
// as the fill. The background is 480 wide and centred at 60, so its left end is at -180; a first
// star at 33 percent lands at -180 + 158.4 = -21.6.
void ProgressBar::PlaceStars()
{
    const float width = background->sizeDelta.x;
    const Vec2 start = background->anchoredPosition - Vec2{width * 0.5f, 0.0f};
    auto along = [&](int threshold) {
        return std::clamp(static_cast<float>(GetProgressValue(threshold)) / 100.0f, 0.0f, 1.0f);
    };
    star1Image->anchoredPosition = start + Vec2{width * along(star1), 0.0f};
    star2Image->anchoredPosition = start + Vec2{width * along(star2), 0.0f};
    // The third threshold is by definition the full bar, so this star goes to the right end
    // without a calculation, even while no threshold is set.
    star3Image->anchoredPosition = start + Vec2{width, 0.0f};
}

// ---- Compliment ----------------------------------------------------------------------------------

ComplimentText::ComplimentText() : Image("ComplimentText")
{
    preserveAspect = true;
    AnchorAt({0.5f, 0.5f}, {640.0f, 320.0f});
}

void ComplimentText::SetComplimentType(ComplimentType complimentType)
{
    // The requested type is kept even if the picture below falls back to another banner.
    type = complimentType;
    switch (complimentType) {
    case ComplimentType::Good: image = goodSprite; break;
    case ComplimentType::Super: image = superSprite; break;
    case ComplimentType::Yummy: image = yummySprite; break;
    }
    // Art not drawn yet (Yummy) falls back to a banner that exists rather than an empty one.
    if (!Core::Resources::Exists(image)) {
        image = superSprite;
    }
    PlayUiSound("ComplimentText");
}

// ---- GameUi --------------------------------------------------------------------------------------

GameUi::GameUi() : Canvas("GameUICanvas")
{
    // The width-or-height match comes from the configuration (the game scene's layout manager).
    referenceResolution = {1080.0f, 1920.0f};
    sortingOrder = -1;

    auto& panel = CreateChild<Ui::Image>("TopPanel", "UI/Panel");
    panel.SetSliced(64.0f);
    topPanel = &panel;

    limitPanel = &AddWidget<Ui::Widget>(panel, "LimitPanel", {240.0f, 250.0f}, {0.0f, 0.0f});
    AddText(*limitPanel, "LimitLabel", Localization::LocalizationManager::Instance().Localize("Hud.Moves", "Moves"), 40.0f,
            {240.0f, 50.0f}, {0.0f, 95.0f});
    limitImage = &AddWidget<Ui::Image>(*limitPanel, "LimitImage", {70.0f, 70.0f}, {-95.0f, 95.0f}, spriteMoves);
    limitImage->preserveAspect = true;
    // With no picture set for moves, the image is hidden and the label above the number has to do
    // the job alone.
    limitImage->SetActive(!spriteMoves.empty());
    limitText = &AddText(*limitPanel, "LimitText", "0", 110.0f, {240.0f, 130.0f}, {0.0f, -5.0f});

    goalsPanel = &AddWidget<Ui::Widget>(panel, "GoalsPanel", {500.0f, 250.0f}, {0.0f, 0.0f});
    goalGroup = &AddWidget<Ui::Widget>(*goalsPanel, "GoalGroup", {500.0f, 180.0f}, {0.0f, 20.0f});
    // A score goal has two displays: this thin line below the icons when there are other goals,
    // and the large one that follows when it is the only goal. SetGoals chooses between them.
    auto& scoreGoal = AddWidget<Ui::Widget>(*goalsPanel, "ScoreGoalItem", {500.0f, 50.0f}, {0.0f, -95.0f});
    scoreGoalItem = &scoreGoal;
    scoreGoalItemText = &AddText(scoreGoal, "ScoreGoalItemText", "0", 40.0f, {500.0f, 50.0f}, {0.0f, 0.0f});
    auto& scoreOnly = AddWidget<Ui::Widget>(*goalsPanel, "ScoreGoalOnlyItem", {500.0f, 220.0f}, {0.0f, 0.0f});
    scoreGoalOnlyItem = &scoreOnly;
    AddText(scoreOnly, "Label", Localization::LocalizationManager::Instance().Localize("Goal.Target", "Target"), 44.0f,
            {500.0f, 60.0f}, {0.0f, 55.0f});
    scoreGoalOnlyItemText = &AddText(scoreOnly, "ScoreGoalOnlyItemText", "0", 80.0f, {500.0f, 100.0f}, {0.0f, -20.0f});

    scorePanel = &AddWidget<Ui::Widget>(panel, "ScorePanel", {240.0f, 250.0f}, {0.0f, 0.0f});
    AddText(*scorePanel, "ScoreLabel", Localization::LocalizationManager::Instance().Localize("Hud.Score", "Score"), 40.0f,
            {240.0f, 50.0f}, {0.0f, 95.0f});
    // Six digits must fit the panel with room at its edge.
    scoreText = &AddText(*scorePanel, "ScoreText", "0", 60.0f, {240.0f, 100.0f}, {0.0f, -5.0f});

    progressBar = &AddWidget<ProgressBar>(panel, "ProgressBar", {620.0f, 90.0f}, {0.0f, 0.0f});

    // The button is a child of the canvas, not of the top panel, so shrinking the panel in
    // landscape does not shrink the button.
    settingsButton = &CreateChild<Core::AnimatedButton>("SettingsButton", "UI/Pause");
    settingsButton->AnchorAt({1.0f, 1.0f}, {110.0f, 110.0f}, {-24.0f, -24.0f});
    // Where a banner may stand in landscape: the top row right of the pause button, above the
    // panel; portrait has no room for one (the scene's layout manager shows it in landscape only).
    bannerSlot = &CreateChild<Ui::Widget>("BannerSlot");
    bannerSlot->AnchorAt({0.0f, 1.0f}, {500.0f, 100.0f}, {175.0f, -35.0f});

    using Common::BoosterType;
    boosterBar = &CreateChild<BoosterBar>(
        std::vector<BoosterType>{BoosterType::Lollipop, BoosterType::Bomb, BoosterType::Switch, BoosterType::ColorBomb}, false);

    // Booster mode: the overlay covers the panel's contents, last among its children so it lies
    // over them; it fades in and only then catches presses.
    auto& overlay = panel.CreateChild<Ui::Image>("IngameBoosterPanel", "UI/Panel");
    overlay.StretchToParent();
    overlay.SetSliced(64.0f);
    overlay.color = Color::FromHex(0x4A1A66);
    overlay.opacity = 0.0f;
    ingameBoosterPanel = &overlay;
    // These two widgets draw nothing themselves; they mark where the booster title and description
    // belong, and ApplyOrientation moves them for each layout.
    boosterTitlePlace = &AddWidget<Ui::Widget>(overlay, "BoosterTitlePlace", {600.0f, 100.0f}, {0.0f, 80.0f});
    boosterDescPlace = &AddWidget<Ui::Widget>(overlay, "BoosterDescPlace", {600.0f, 160.0f}, {0.0f, -60.0f});
    // The texts are children of the canvas, not of the overlay, and start fully transparent.
    // PlaceOver is able to fit such a text over a marker that has a different parent.
    ingameBoosterTitleText = &AddText(*this, "IngameBoosterTitleText", "", 76.0f, {600.0f, 100.0f}, {0.0f, 0.0f});
    ingameBoosterTitleText->color = Color::FromHex(0xFFE36E);
    ingameBoosterTitleText->opacity = 0.0f;
    ingameBoosterDescText = &AddText(*this, "IngameBoosterDescText", "", 44.0f, {600.0f, 160.0f}, {0.0f, 0.0f});
    ingameBoosterDescText->wrap = true;
    ingameBoosterDescText->opacity = 0.0f;
    disableBoosterModeButton = &CreateChild<Core::AnimatedButton>("DisableBoosterModeButton", "UI/ButtonClose");
    disableBoosterModeButton->AnchorAt({1.0f, 1.0f}, {110.0f, 110.0f}, {-24.0f, -24.0f});
    disableBoosterModeButton->SetActive(false);

    // This has to come last, since it uses the panels, buttons, booster bar and markers without
    // null checks. Portrait is just the starting layout; Update switches if the window is wider
    // than tall.
    ApplyOrientation(false);
}

void GameUi::SetLimitType(Common::LimitType type)
{
    if (limitImage) {
        limitImage->image = type == Common::LimitType::Moves ? spriteMoves : spriteTime;
        // No picture set: the label says what the number counts.
        limitImage->SetActive(!limitImage->image.empty());
    }
    // The label is found by name because no pointer to it is kept, so this string must match the
    // name given in the constructor.
    if (auto* label = dynamic_cast<Ui::Text*>(limitPanel ? limitPanel->Find("LimitLabel") : nullptr)) {
        label->text = type == Common::LimitType::Moves ? Localization::LocalizationManager::Instance().Localize("Hud.Moves", "Moves")
                                               : Localization::LocalizationManager::Instance().Localize("Hud.Time", "Time");
    }
    if (limitText && type == Common::LimitType::Time) {
        // The template's size is sized for two digits of moves; the clock needs its own.
        limitText->fontSize = TimeFontSize * 0.4f;
    } else if (limitText) {
        // Goes back to the size from the constructor, in case an earlier call set the smaller
        // clock size.
        limitText->fontSize = 110.0f;
    }
}

// Shows the remaining moves or seconds, together with the next lower value as the expected text.
// For 61 seconds that is 01:01 with 01:00 ahead; at 0 nothing is listed because the limit cannot
// fall further.
void GameUi::SetLimit(int amount, bool timeFormat)
{
    if (!limitText) {
        return;
    }
    limitText->text = timeFormat ? FormatLimitTime(amount) : std::to_string(amount);
    // The next move, or the next second, shows one less.
    limitText->textsAhead.clear();
    if (amount > 0) {
        limitText->textsAhead.push_back(timeFormat ? FormatLimitTime(amount - 1) : std::to_string(amount - 1));
    }
    // The comparison is strict, so an amount equal to AlertLimit still has the normal colour.
    // Since the colour is set on every call, it also returns to normal when the limit is raised
    // again.
    limitAlert = amount < AlertLimit;
    limitText->color = limitAlert ? limitAlertColor : limitNormalColor;
    // The countdown sound and pulse are for the clock only; a low number of moves just changes
    // colour. They repeat on each call below the limit, so this should be called once per second
    // shown.
    if (limitAlert && timeFormat) {
        PlayUiSound("Countdown");
        if (Core::TweenManager* tweens = Tweens()) {
            // Restores full size first, so a pulse that begins before the previous one has ended
            // does not start from a half-shrunk text.
            limitText->localScale = {1.0f, 1.0f};
            // Two ping-pong loops shrink the text to 0.6 and bring it back to full size.
            tweens->ScaleTo(*limitText, {0.6f, 0.6f}, PulseTime, Core::Ease::ExpoInOut).SetLoops(2, Core::LoopType::PingPong);
        }
    }
}

void GameUi::SetScore(int score)
{
    // The score rises by amounts that repeat (a match of three, a striped blast): the last few
    // different rises are the likely next ones.
    constexpr std::size_t RisesKept = 4;
    // An equal or lower score, such as a reset to 0, is no rise and leaves the remembered ones as
    // they are.
    if (score > shownScore) {
        const int rise = score - shownScore;
        // Removing the rise before putting it in front keeps the list free of duplicates with the
        // latest first. With rises 60 and 120 remembered, going from 500 to 620 gives 120, 60, and
        // the texts ahead become 740 and 680.
        scoreRises.erase(std::remove(scoreRises.begin(), scoreRises.end(), rise), scoreRises.end());
        scoreRises.insert(scoreRises.begin(), rise);
        if (scoreRises.size() > RisesKept) {
            scoreRises.resize(RisesKept);
        }
    }
    shownScore = score;
    if (scoreText) {
        scoreText->text = std::to_string(score);
        scoreText->textsAhead.clear();
        for (const int rise : scoreRises) {
            // 64-bit: a score near the top of the int range must not wrap round.
            scoreText->textsAhead.push_back(std::to_string(static_cast<long long>(score) + rise));
        }
    }
}

// Fills the remembered rises with the scores of ordinary candy matches, so there are likely next
// texts before the first points are made.
void GameUi::ExpectScoreRises(const Common::GameConfiguration& configuration)
{
    Common::TileScoreTraits candy;
    candy.isCandy = true;
    scoreRises.clear();
    // Goes from five tiles down to three while inserting at the front, so the smallest match ends
    // up first. If each tile gave 20 points, the list would be 60, 80, 100.
    for (const auto& [count, shape] : {std::pair{5, Common::MatchType::LShaped}, std::pair{4, Common::MatchType::Horizontal},
                                       std::pair{3, Common::MatchType::Horizontal}}) {
        const int rise = count * configuration.GetTileScore(candy, count, shape, false);
        // Worthless matches and rises already listed are skipped, since they would add the same
        // text twice or repeat the current score.
        if (rise > 0 && std::find(scoreRises.begin(), scoreRises.end(), rise) == scoreRises.end()) {
            scoreRises.insert(scoreRises.begin(), rise);
        }
    }
    // Passing the score already shown records no rise; it only rebuilds the texts ahead from the
    // new list.
    SetScore(shownScore);
}

void GameUi::SetGoals(const Common::Level& level) { SetGoals(level.goals, true); }

void GameUi::SetGoals(const std::vector<std::unique_ptr<Goal>>& goals, bool scaleImages)
{
    // Destroy waits for the end of the frame; the old icons leave the group now so a rebuild in
    // the same frame does not count or lay them out.
    std::vector<Core::Node*> old;
    // The children are copied to a separate list first because detaching changes the container
    // this loop walks through.
    for (const auto& child : goalGroup->Children()) {
        old.push_back(child.get());
    }
    for (Core::Node* node : old) {
        // The detached pointer owns the icon. With a loop it is handed on below; without one the
        // icon is deleted at the end of this pass.
        auto detached = goalGroup->DetachChild(*node);
        detached->SetActive(false);
        Core::GameLoop* loop = Core::GameLoop::Current();
        if (loop) {
            // Handed to the scene root so the loop deletes it with its other pending nodes.
            Core::Node& parked = loop->SceneRoot().AddChild(std::move(detached));
            parked.Destroy();
        }
    }

    const Common::ReachScoreGoal* scoreGoal = nullptr;
    for (const auto& goal : goals) {
        if (goal && goal->Kind() == Common::GoalKind::ReachScore) {
            scoreGoal = goal->As<Common::ReachScoreGoal>();
            break;
        }
    }
    if (!scoreGoal) {
        scoreGoalItem->SetActive(false);
        scoreGoalOnlyItem->SetActive(false);
    } else if (goals.size() == 1) {
        scoreGoalItem->SetActive(false);
        scoreGoalOnlyItem->SetActive(true);
        scoreGoalOnlyItemText->text = std::to_string(scoreGoal->score);
    } else {
        scoreGoalOnlyItem->SetActive(false);
        scoreGoalItem->SetActive(true);
        scoreGoalItemText->text = Localization::LocalizationManager::Instance().Localize("Goal.Target", "Target") + ": " +
                                  std::to_string(scoreGoal->score);
    }

    std::vector<GoalUiElement*> icons;
    for (const auto& goal : goals) {
        if (goal && goal->Kind() != Common::GoalKind::ReachScore) {
            auto& icon = goalGroup->CreateChild<GoalUiElement>();
            // The icon borrows the goal from the list, so the list's goals must stay alive until
            // the icons are replaced.
            icon.Fill(goal.get());
            icons.push_back(&icon);
        }
    }
    const float scale = scaleImages && icons.size() >= 3 ? GoalScaleWhenCrowded : 1.0f;
    // A row centred in the group; crowded rows shrink their spacing with the icons.
    const float room = goalsPanel ? goalsPanel->sizeDelta.x : 440.0f;
    // Icons normally stand 160 units apart, times their scale, but never wider than an equal share
    // of the panel. Four icons in a 440 wide panel get at most 110 each.
    const float spacing = icons.empty() ? 0.0f : std::min(160.0f * scale, room / static_cast<float>(icons.size()));
    for (std::size_t index = 0; index < icons.size(); ++index) {
        // Centres the row around 0: two icons at a spacing of 160 sit at -80 and 80, and a single
        // one sits at 0.
        const float offset = (static_cast<float>(index) - static_cast<float>(icons.size() - 1) * 0.5f) * spacing;
        icons[index]->AnchorAt({0.5f, 0.5f}, {150.0f, 170.0f}, {offset, 0.0f});
        icons[index]->localScale = {scale, scale};
    }
}

void GameUi::InitializeProgressBar(int score1, int score2, int score3)
{
    if (progressBar) {
        progressBar->Fill(score1, score2, score3);
    }
}

void GameUi::SetProgressBar(int score)
{
    if (progressBar) {
        progressBar->UpdateProgressBar(score);
    }
}

void GameUi::UpdateGoals(const Common::GameState& state)
{
    for (GoalUiElement* element : GoalElements()) {
        element->UpdateGoal(state);
    }
}

// Collects the icons from the group's children on each call instead of keeping a list, so no
// pointer to a removed icon can linger after SetGoals. Icons waiting to be destroyed are left out.
std::vector<GoalUiElement*> GameUi::GoalElements() const
{
    std::vector<GoalUiElement*> elements;
    if (!goalGroup) {
        return elements;
    }
    for (const auto& child : goalGroup->Children()) {
        if (auto* element = dynamic_cast<GoalUiElement*>(child.get()); element && !element->IsDestroyPending()) {
            elements.push_back(element);
        }
    }
    return elements;
}

// Sets every position and scale that differs between the two layouts, so it can be called in
// either direction at any time. A value changed for one layout needs its counterpart in the other
// branch, or it would carry over after a rotation.
void GameUi::ApplyOrientation(bool landscape)
{
    landscapeLayout = landscape;
    layoutApplied = true;
    referenceResolution = landscape ? Vec2{1920.0f, 1080.0f} : Vec2{1080.0f, 1920.0f};
    if (landscape) {
        // A column on the left under the pause button: limit and score side by side on top, the
        // goals, then the star bar.
        // The column stands on the bottom left under the pause button; a screen too short for it
        // (an ultra-wide one) shrinks it as a whole in FitLandscapeColumn.
        topPanel->AnchorAt({0.0f, 0.0f}, {660.0f, 860.0f}, {30.0f, 30.0f});
        // FitLandscapeColumn scales the panel around its pivot; with the pivot at the bottom left,
        // the column shrinks towards that corner and keeps its margins to the screen edge.
        topPanel->pivot = {0.0f, 0.0f};
        // Labels, the avatar and the stars keep clear of the panel's frame.
        limitPanel->AnchorAt({0.5f, 0.5f}, {240.0f, 250.0f}, {-160.0f, 255.0f});
        scorePanel->AnchorAt({0.5f, 0.5f}, {240.0f, 250.0f}, {160.0f, 255.0f});
        goalsPanel->AnchorAt({0.5f, 0.5f}, {500.0f, 250.0f}, {0.0f, -10.0f});
        progressBar->AnchorAt({0.5f, 0.5f}, {620.0f, 90.0f}, {0.0f, -320.0f});
        // At this scale the 620 wide star bar takes about 533 units, which leaves room inside the
        // 660 wide column.
        progressBar->localScale = {0.86f, 0.86f};
        settingsButton->AnchorAt({0.0f, 1.0f}, {110.0f, 110.0f}, {40.0f, -30.0f});
        // Between the goals and the star bar, a little smaller than in portrait.
        goalsPanel->anchoredPosition = {0.0f, 40.0f};
        boosterBar->AnchorAt({0.0f, 0.5f}, {800.0f, BuyBoosterButton::Size}, {40.0f, -270.0f});
        boosterBar->localScale = {0.8f, 0.8f};
        boosterTitlePlace->AnchorAt({0.5f, 0.5f}, {560.0f, 110.0f}, {0.0f, 200.0f});
        boosterDescPlace->AnchorAt({0.5f, 0.5f}, {560.0f, 300.0f}, {0.0f, -20.0f});
    } else {
        // A bar across the top, stretched to the screen's width with the pause button at its
        // right: limit, goals, score, and the star bar along its lower edge.
        topPanel->anchorMin = {0.0f, 1.0f};
        topPanel->anchorMax = {1.0f, 1.0f};
        topPanel->pivot = {0.5f, 1.0f};
        // The anchors span the full width, so this x value is added to the screen's width: a
        // negative sum of both margins makes the panel narrower by exactly that much.
        topPanel->sizeDelta = {-(PortraitLeftMargin + PortraitRightMargin), 400.0f};
        // Unequal margins move the centre by half their difference. Margins of 20 on the left and
        // 140 on the right, for example, would shift it by -60.
        topPanel->anchoredPosition = {(PortraitLeftMargin - PortraitRightMargin) * 0.5f, -20.0f};
        // Undoes the shrinking that FitLandscapeColumn may have left behind, since that method
        // runs in landscape only.
        topPanel->localScale = {1.0f, 1.0f};
        progressBar->localScale = {1.0f, 1.0f};
        limitPanel->AnchorAt({0.0f, 0.5f}, {240.0f, 250.0f}, {10.0f, 50.0f});
        scorePanel->AnchorAt({1.0f, 0.5f}, {240.0f, 250.0f}, {-10.0f, 50.0f});
        goalsPanel->AnchorAt({0.5f, 0.5f}, {440.0f, 250.0f}, {0.0f, 50.0f});
        progressBar->AnchorAt({0.5f, 0.5f}, {620.0f, 90.0f}, {0.0f, -125.0f});
        settingsButton->AnchorAt({1.0f, 1.0f}, {110.0f, 110.0f}, {-22.0f, -30.0f});
        // Along the bottom of the screen, under the board.
        boosterBar->AnchorAt({0.5f, 0.0f}, {900.0f, BuyBoosterButton::Size}, {0.0f, 60.0f});
        boosterBar->localScale = {1.0f, 1.0f};
        boosterTitlePlace->AnchorAt({0.5f, 0.5f}, {700.0f, 100.0f}, {0.0f, 100.0f});
        boosterDescPlace->AnchorAt({0.5f, 0.5f}, {760.0f, 170.0f}, {0.0f, -50.0f});
    }
    boosterBar->Arrange();
    progressBar->PlaceStars();
}

// Gives the widget the marker's size and place on screen, going through screen pixels because the
// two may have different parents. The result is in canvas units from the bottom left, so the
// widget should be a direct child of the canvas. Without a canvas it is left unchanged.
void PlaceOver(Ui::Widget& widget, const Ui::Widget& marker)
{
    Ui::Canvas* canvas = widget.FindCanvas();
    if (!canvas) {
        return;
    }
    const Core::PixelRect area = marker.ScreenRect();
    // Screen pixels are y down, canvas units y up from the bottom left.
    const Vec2 low = canvas->ScreenToCanvas({area.x, area.y + area.height});
    const Vec2 high = canvas->ScreenToCanvas({area.x + area.width, area.y});
    widget.anchorMin = {0.0f, 0.0f};
    widget.anchorMax = {0.0f, 0.0f};
    widget.pivot = {0.5f, 0.5f};
    widget.sizeDelta = {high.x - low.x, high.y - low.y};
    widget.anchoredPosition = (low + high) * 0.5f;
}

// Polls the window on each frame instead of waiting for a resize event, and lays out again only
// when the orientation flips. A square window counts as portrait.
void GameUi::Update(float deltaTime)
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    const bool landscape = screen.width > screen.height;
    if (!layoutApplied || landscape != landscapeLayout) {
        ApplyOrientation(landscape);
    }
    // Runs on every landscape frame because the window can change its proportions without changing
    // orientation.
    if (landscape) {
        FitLandscapeColumn(screen);
    }
    Canvas::Update(deltaTime);
}

void GameUi::FitLandscapeColumn(Core::ScreenSize screen)
{
    // The canvas is this many units tall on this screen; the column needs its own height, the
    // pause button's row above it and a margin below.
    const float scale = ScaleFor(screen);
    // A window without a usable size gives no valid scale; the division below would fail, so the
    // last fit is kept.
    if (scale <= 0.0f) {
        return;
    }
    const float canvasHeight = float(screen.height) / scale;
    constexpr float Needed = 860.0f + 30.0f + 170.0f;
    // Only shrinks, never enlarges. The column needs 1060 units, so a canvas 1080 tall keeps full
    // size, while one 900 tall gives a scale of about 0.85.
    const float fit = std::min(1.0f, canvasHeight / Needed);
    topPanel->localScale = {fit, fit};
}

} // namespace Cordelo::Game::UI
