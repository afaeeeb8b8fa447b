// The base of the win and lose popups: level, score, and the goals with ticks or crosses.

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

// Fills in the result shown by the win and lose popups. OnCreate looks the widgets up by name, so
// SetLevel, SetScore and SetGoals have an effect only after it has run; each of them skips a
// widget that is null. SetGoals builds its icons from those of the HUD, not from the level's
// goals, so the popup keeps the amounts as they stood at the end. From here the player either
// replays through the parent scene, which needs a life, or closes and leaves for the map.
void EndGamePopup::OnCreate()
{
    Popup::OnCreate();
    levelText = WidgetAs<Ui::Text>("LevelText");
    scoreText = WidgetAs<Ui::Text>("ScoreText");
    goalGroup = WidgetAs<Ui::Widget>("GoalGroup");
    scoreOnlyReachedText = WidgetAs<Ui::Widget>("ScoreOnlyReachedText");
    girl = WidgetAs<Ui::Widget>("Girl");
    boy = WidgetAs<Ui::Widget>("Boy");
    BindButton("CloseButton", [this] { OnCloseButtonPressed(); });
}

void EndGamePopup::OnStart()
{
    Popup::OnStart();
    ShowChosenAvatar(girl, boy);
}

void EndGamePopup::BindButton(std::string_view name, std::function<void()> action)
{
    BindButtonOf(*this, name, std::move(action));
}

void EndGamePopup::SetLevel(int level)
{
    if (levelText) {
        levelText->text = Localize("Game.Level", "Level") + " " + std::to_string(level);
    }
}

void EndGamePopup::SetScore(int score)
{
    if (scoreText) {
        scoreText->text = std::to_string(score);
    }
}

// Expects entries that are not null and have an image. Icons are added to the group and none are
// removed, so a second call would put another row over the first.
void EndGamePopup::SetGoals(const std::vector<UI::GoalUiElement*>& hudGoals)
{
    // Switched before the group check, so the text is right even in a template without a goal
    // group.
    if (scoreOnlyReachedText) {
        scoreOnlyReachedText->SetActive(hudGoals.empty());
    }
    if (!goalGroup) {
        return;
    }
    std::vector<UI::GoalUiElement*> copies;
    for (const UI::GoalUiElement* hud : hudGoals) {
        auto& copy = goalGroup->CreateChild<UI::GoalUiElement>();
        if (hud->currentGoal) {
            copy.Fill(hud->currentGoal);
        }
        // Fill has set the icon up from the goal; picture and amounts are then taken from the HUD
        // icon, and the goal pointer is dropped so that the copy does not depend on the goal's
        // lifetime.
        copy.image->image = hud->image->image;
        copy.targetAmount = hud->targetAmount;
        copy.currentAmount = hud->currentAmount;
        copy.currentGoal = nullptr;
        copy.SetCompletedTick(hud->isCompleted);
        copies.push_back(&copy);
    }
    ArrangeGoalRow(copies, 170.0f);
}

// The cast passes over children of the group that are not goal icons.
std::vector<UI::GoalUiElement*> EndGamePopup::GoalElements() const
{
    std::vector<UI::GoalUiElement*> icons;
    if (goalGroup) {
        for (const auto& child : goalGroup->Children()) {
            if (auto* icon = dynamic_cast<UI::GoalUiElement*>(child.get())) {
                icons.push_back(icon);
            }
        }
    }
    return icons;
}

void EndGamePopup::OnReplayButtonPressed()
{
    Scenes::GameScene* scene = ParentGameScene(*this);
    if (!scene) {
        return;
    }
    if (Common::LevelSession::Current().Lives() >= 1) {
        scene->RestartGame();
        Close();
    } else {
        // No Close on this path: the popup waits underneath, and replay can be pressed again once
        // there is a life.
        scene->OpenPopup<Core::Popup>(Common::LevelSession::Current().BuyLivesPopupPath(), {}, true);
    }
}

void EndGamePopup::OnCloseButtonPressed()
{
    Close();
    LeaveToMap();
}

} // namespace Cordelo::Game::Popups
