// The goals reminder at the start of a level: closes itself after 2.4 s and starts play.

#include "level/popups/LevelPopups.h"
#include "level/popups/detail/LevelPopupHelpers.h"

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

using detail::BindButtonOf;
using detail::LeaveToMap;
using detail::Localize;
using detail::ShowChosenAvatar;

void LevelGoalsPopup::OnCreate()
{
    Popup::OnCreate();
    panel.goalGroup = WidgetAs<Ui::Widget>("GoalGroup");
    panel.scoreGoalGroup = WidgetAs<Ui::Widget>("ScoreGoalGroup");
    panel.scoreGoalAmountText = WidgetAs<Ui::Text>("ScoreGoalAmountText");
    panel.scoreGoalOnlyItem = WidgetAs<Ui::Widget>("ScoreGoalOnlyItem");
    panel.scoreGoalOnlyItemText = WidgetAs<Ui::Text>("ScoreGoalOnlyItemText");
    // However the reminder goes (its own timer, or a close from outside), play starts: a closed
    // reminder that started nothing would leave the level waiting for ever.
    onClose.Add([this] { StartGameOnce(); });
}

void LevelGoalsPopup::OnStart()
{
    Popup::OnStart();
    StartRoutine(CloseAfterDelay());
}

Core::Routine LevelGoalsPopup::CloseAfterDelay()
{
    co_await Core::WaitForSeconds(Scenes::LevelPlay::GoalsPopupTime);
    Close();
}

void LevelGoalsPopup::StartGameOnce()
{
    if (gameStartedByThis) {
        return;
    }
    gameStartedByThis = true;
    if (Scenes::GameScene* scene = ParentGameScene(*this)) {
        scene->StartGame();
    }
}

void LevelGoalsPopup::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals) { panel.SetGoals(goals); }

std::vector<UI::GoalUiElement*> LevelGoalsPopup::GoalElements() const
{
    std::vector<UI::GoalUiElement*> icons;
    if (panel.goalGroup) {
        for (const auto& child : panel.goalGroup->Children()) {
            if (auto* icon = dynamic_cast<UI::GoalUiElement*>(child.get())) {
                icons.push_back(icon);
            }
        }
    }
    return icons;
}

} // namespace Cordelo::Game::Popups
