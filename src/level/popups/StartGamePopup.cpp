#include "level/popups/StartGamePopup.h"

#include "level/popups/BuyBoostersPopup.h"

#include "data/FileUtils.h"
#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "presentation/LocalizationManager.h"
#include "level/LevelSession.h"

#include <algorithm>

namespace Cordelo::Game::Popups {

namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

void StartGamePopup::OnCreate()
{
    Popup::OnCreate();
    levelText = WidgetAs<Ui::Text>("LevelText");
    star1Image = WidgetAs<Ui::Image>("Star1");
    star2Image = WidgetAs<Ui::Image>("Star2");
    star3Image = WidgetAs<Ui::Image>("Star3");
    panel.goalGroup = WidgetAs<Ui::Widget>("GoalGroup");
    panel.scoreGoalGroup = WidgetAs<Ui::Widget>("ScoreGoalGroup");
    panel.scoreGoalAmountText = WidgetAs<Ui::Text>("ScoreGoalAmountText");
    panel.scoreGoalOnlyItem = WidgetAs<Ui::Widget>("ScoreGoalOnlyItem");
    panel.scoreGoalOnlyItemText = WidgetAs<Ui::Text>("ScoreGoalOnlyItemText");
    playButtonPositionScore = Widget("PlayButtonPositionScore");
    playButtonPositionNoScore = Widget("PlayButtonPositionNoScore");
    playButton = WidgetAs<Core::AnimatedButton>("PlayButton");
    closeButton = WidgetAs<Core::AnimatedButton>("CloseButton");
    if (playButton) {
        playButton->onClick.Add([this] { OnPlayButtonPressed(); });
    }
    if (closeButton) {
        closeButton->onClick.Add([this] { Close(); });
    }
    transition.scene = "GameScene";
    transition.duration = 1.0;
    transition.color = Core::Color::Black();
}

bool StartGamePopup::LoadLevelData(int levelNum)
{
    numLevel = levelNum;
    const std::string number = std::to_string(levelNum);
    if (levelText) {
        levelText->text = Localization::LocalizationManager::Instance().Localize("Game.Level", "Level") + " " + number;
    }
    const int stars = std::clamp(Core::PreferenceStore::Instance().GetInt(Keys::LevelStarsKey(levelNum), 0), 0, 3);
    Ui::Image* images[] = {star1Image, star2Image, star3Image};
    for (int index = 0; index < stars; ++index) {
        if (images[index]) {
            images[index]->image = enabledStarSprite;
        }
    }
    auto read = Core::FileUtils::LoadJsonFile<Common::Level>("Levels/" + number);
    loaded = read.value.has_value();
    if (!loaded) {
        // LoadJsonFile logged the fault; the popup stays open so the player can close it.
        return false;
    }
    level = std::move(*read.value);
    panel.SetGoals(level->goals);
    bool scoreGoal = false;
    for (const auto& goal : level->goals) {
        scoreGoal = scoreGoal || (goal && goal->Kind() == Common::GoalKind::ReachScore);
    }
    const bool scoreBesideOthers = scoreGoal && level->goals.size() > 1;
    Core::Node* place = scoreBesideOthers ? playButtonPositionScore : playButtonPositionNoScore;
    auto* marker = dynamic_cast<Ui::Widget*>(place);
    if (playButton && marker) {
        playButton->anchoredPosition = marker->anchoredPosition;
    }
    return true;
}

void StartGamePopup::OnPlayButtonPressed()
{
    if (!loaded) {
        return;
    }
    Common::LevelSession::Current().SelectLevel(numLevel);
    Close();
    transition.PerformTransition();
}

void RegisterStartGamePopup()
{
    Core::RegisterPopupClass<StartGamePopup>("StartGamePopup");
    RegisterBuyBoostersPopup();
    WinPopup::loadStartPopupLevel = [](Core::Popup* popup, int levelId) {
        if (auto* start = dynamic_cast<StartGamePopup*>(popup)) {
            start->LoadLevelData(levelId);
        }
    };
}

} // namespace Cordelo::Game::Popups
