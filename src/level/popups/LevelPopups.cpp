// What the level popups share, and their registration.

#include "level/popups/LevelPopups.h"
#include "level/popups/detail/LevelPopupHelpers.h"

#include "level/popups/BuyBoostersPopup.h"

#include "data/PreferenceKeys.h"
#include "data/TextFormat.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/GameScene.h"
#include "level/LevelSession.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "presentation/SoundManager.h"
#include "presentation/Transition.h"

#include <algorithm>

namespace Cordelo::Game::Popups {

using Core::PreferenceStore;
namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

// ---- Shared ------------------------------------------------------------------------------------

namespace detail {

// Holds the steps the level popups have in common: texts, button binding, the avatar, the way to
// the map, lives, boosters and the goal icons. The helpers keep no state of their own; they work
// on the popup or widgets they are given and on the shared preference store, level session and
// scene registry. GoalPanel::SetGoals splits the goals into icons and a score display and hands
// the icons to ArrangeGoalRow. RegisterLevelPopups has to run before a template that names one of
// these classes is opened.
std::string Localize(std::string_view key, std::string_view fallback)
{
    return Localization::LocalizationManager::Instance().Localize(key, fallback);
}

std::string Localize(std::string_view key, std::string_view fallback, const std::vector<Localization::FormatArgument>& arguments)
{
    return Localization::LocalizationManager::Instance().Localize(key, fallback, arguments);
}

/// Shows the avatar the player chose: 0 the girl (the boy hidden), anything else the boy.
void ShowChosenAvatar(Ui::Widget* girl, Ui::Widget* boy)
{
    const bool girlChosen = !Common::ReadBoyAvatarSelected(PreferenceStore::Instance());
    if (girl) {
        girl->SetActive(girlChosen);
    }
    if (boy) {
        boy->SetActive(!girlChosen);
    }
}

/// To the level map (the home scene when no map is built into this game).
void LeaveToMap()
{
    Core::SceneTransition transition;
    transition.scene = Core::SceneRegistry::IsRegistered("LevelScene") ? "LevelScene" : "HomeScene";
    transition.PerformTransition();
}

// Adds to the button's click handlers instead of replacing them, so binding the same name twice
// would run both actions. A template without the button is accepted silently.
void BindButtonOf(const Core::Popup& popup, std::string_view name, std::function<void()> action)
{
    if (auto* button = popup.WidgetAs<Core::AnimatedButton>(name)) {
        button->onClick.Add(std::move(action));
    }
}

} // namespace detail

Scenes::GameScene* ParentGameScene(const Core::Popup& popup)
{
    // The cast also gives null when the parent is some other kind of scene, so callers have to
    // check the result.
    return dynamic_cast<Scenes::GameScene*>(popup.parentScene.Get());
}

void TakeLife()
{
    Common::LevelSession::Current().TakeLife();
}

void GrantBooster(BoosterType booster)
{
    PreferenceStore& store = PreferenceStore::Instance();
    Common::WriteBoosterCount(store, booster, Common::ReadBoosterCount(store, booster) + 1);
    // Saved at once, so that the gift does not hang on a later save.
    store.Save();
}

void ArrangeGoalRow(const std::vector<UI::GoalUiElement*>& icons, float spacing)
{
    for (std::size_t index = 0; index < icons.size(); ++index) {
        // Offsets run evenly around the group's centre. With a spacing of 170, three icons land at
        // -170, 0 and 170, two at -85 and 85, and a single one at 0. An icon is 150 wide, which
        // leaves a gap of 20. With no icons the loop body never runs, so size() - 1 is not
        // evaluated on an empty list.
        const float offset = (static_cast<float>(index) - static_cast<float>(icons.size() - 1) * 0.5f) * spacing;
        icons[index]->AnchorAt({0.5f, 0.5f}, {150.0f, 170.0f}, {offset, 0.0f});
    }
}

void GoalPanel::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals)
{
    // The first score goal counts; later ones are neither shown as an amount nor given an icon.
    const Common::ReachScoreGoal* scoreGoal = nullptr;
    for (const auto& goal : goals) {
        if (goal && goal->Kind() == Common::GoalKind::ReachScore) {
            scoreGoal = goal->As<Common::ReachScoreGoal>();
            break;
        }
    }
    std::vector<UI::GoalUiElement*> icons;
    if (goalGroup) {
        for (const auto& goal : goals) {
            if (goal && goal->Kind() != Common::GoalKind::ReachScore) {
                auto& icon = goalGroup->CreateChild<UI::GoalUiElement>();
                icon.Fill(goal.get());
                // The popup only shows the goal; the level owns it and may be rebuilt meanwhile.
                icon.currentGoal = nullptr;
                icons.push_back(&icon);
            }
        }
    }
    // Placed only after all icons exist, because each offset depends on how many there are.
    ArrangeGoalRow(icons, 170.0f);
    // Counts the whole list, not the icons: a score goal alone gives the large item, while a score
    // goal plus one other gives the small group beside one icon. Without a score goal both
    // displays are hidden.
    const bool only = scoreGoal && goals.size() == 1;
    if (scoreGoalGroup) {
        scoreGoalGroup->SetActive(scoreGoal && !only);
    }
    if (scoreGoalOnlyItem) {
        scoreGoalOnlyItem->SetActive(only);
    }
    if (scoreGoal) {
        const std::string amount = std::to_string(scoreGoal->score);
        if (only && scoreGoalOnlyItemText) {
            scoreGoalOnlyItemText->text = amount;
        } else if (!only && scoreGoalAmountText) {
            scoreGoalAmountText->text = amount;
        }
    }
}

// ---- Registration ------------------------------------------------------------------------------

void RegisterLevelPopups()
{
    // Each name must match the class name its template uses.
    Core::RegisterPopupClass<LevelGoalsPopup>("LevelGoalsPopup");
    Core::RegisterPopupClass<WinPopup>("WinPopup");
    Core::RegisterPopupClass<LosePopup>("LosePopup");
    Core::RegisterPopupClass<NoMovesOrTimePopup>("NoMovesOrTimePopup");
    Core::RegisterPopupClass<InGameSettingsPopup>("InGameSettingsPopup");
    Core::RegisterPopupClass<ExitGamePopup>("ExitGamePopup");
    RegisterBuyBoostersPopup();
}

} // namespace Cordelo::Game::Popups
