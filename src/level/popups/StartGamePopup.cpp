/*
 * Prepares the dialog shown before a level, filling it from the level's file and the saved
 * progress. OnCreate finds the template's widgets and sets up the fade, and LoadLevelData works on
 * those pointers, so it has to run afterwards. A successful load picks one of two layouts, clears
 * the armed boosters and links the buttons for arrow keys and controller. It also sets the flag
 * without which the play button does nothing. Registration gives WinPopup a callback, so its
 * replay button can fill this popup without knowing the class.
 */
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
    boosterBarPositionScore = Widget("BoosterBarPositionScore");
    boosterBarPositionNoScore = Widget("BoosterBarPositionNoScore");
    if (auto* group = WidgetAs<Ui::Widget>("BoosterBar")) {
        using Common::BoosterType;
        // The bar is built in code as a child of the template's group, so LoadLevelData can move
        // or hide the whole bar through that group.
        boosterBar = &group->CreateChild<UI::BoosterBar>(
            std::vector<BoosterType>{BoosterType::ExtraMoves, BoosterType::ComboClear, BoosterType::SweetStart}, true, "Buttons");
        boosterBar->AnchorAt({0.5f, 0.5f}, group->sizeDelta);
        // Without such a button extraImage stays null, and LoadLevelData skips the choice of
        // picture.
        if (UI::BuyBoosterButton* extra = boosterBar->ButtonFor(BoosterType::ExtraMoves)) {
            extraImage = extra->boosterImage;
        }
    }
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

// The number and stars need only the argument and the store, so they are filled in before the file
// is read and stay on show if reading fails.
bool StartGamePopup::LoadLevelData(int levelNum)
{
    numLevel = levelNum;
    const std::string number = std::to_string(levelNum);
    if (levelText) {
        levelText->text = Localization::LocalizationManager::Instance().Localize("Game.Level", "Level") + " " + number;
    }
    const int stars = Common::ReadLevelStars(Core::PreferenceStore::Instance(), levelNum);
    Ui::Image* images[] = {star1Image, star2Image, star3Image};
    // Stars are only ever lit here, so the template supplies the unlit look: a stored 2 lights the
    // first two and leaves the third alone. The count has to stay within 0 to 3, the size of the
    // array.
    for (int index = 0; index < stars; ++index) {
        if (images[index]) {
            images[index]->image = enabledStarSprite;
        }
    }
    auto read = Core::FileUtils::LoadJsonFile<Common::Level>("Levels/" + number);
    // Set on every call, so a failed read also disables the play button after an earlier good one.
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
    // The roomier layout is for a score goal with company: score plus one other goal gives size 2
    // and the "Score" markers, while a score goal alone gives size 1 and the "NoScore" ones.
    const bool scoreBesideOthers = scoreGoal && level->goals.size() > 1;
    Core::Node* place = scoreBesideOthers ? playButtonPositionScore : playButtonPositionNoScore;
    // Only a Widget has an anchored position, hence the cast. A missing marker gives null and the
    // button stays where the template put it.
    auto* marker = dynamic_cast<Ui::Widget*>(place);
    if (playButton && marker) {
        playButton->anchoredPosition = marker->anchoredPosition;
    }
    auto* barMarker = dynamic_cast<Ui::Widget*>(scoreBesideOthers ? boosterBarPositionScore : boosterBarPositionNoScore);
    auto* barGroup = boosterBar ? dynamic_cast<Ui::Widget*>(boosterBar->Parent()) : nullptr;
    if (barGroup && barMarker) {
        barGroup->anchoredPosition = barMarker->anchoredPosition;
    }
    // Boosters armed for another level are not carried into this one.
    Common::BoosterData::Clear();
    if (boosterBar) {
        boosterBar->SetData(level->limitType);
        if (barGroup) {
            // A player who has unlocked none sees no empty row.
            barGroup->SetActive(!boosterBar->VisibleButtons().empty());
        }
    }
    if (extraImage) {
        extraImage->image = level->limitType == Common::LimitType::Time ? timeSprite : movesSprite;
    }
    // Linked last, because the links depend on which booster buttons the bar shows for this level.
    LinkNavigation();
    return true;
}

// Joins the shown boosters in a row that does not wrap: of three, the first has no left neighbour
// and the last no right one. Up from any of them leads to close, down to play.
void StartGamePopup::LinkNavigation()
{
    const std::vector<UI::BuyBoosterButton*> buttons = boosterBar ? boosterBar->VisibleButtons() : std::vector<UI::BuyBoosterButton*>{};
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        auto& navigation = buttons[index]->navigation;
        navigation.left = index > 0 ? buttons[index - 1] : nullptr;
        navigation.right = index + 1 < buttons.size() ? buttons[index + 1] : nullptr;
        navigation.down = playButton;
        navigation.up = closeButton;
    }
    Core::Ui::Selectable* first = buttons.empty() ? nullptr : buttons.front();
    if (playButton) {
        // With no boosters shown, play and close link straight to each other, so focus can still
        // move between them.
        playButton->navigation.up = first ? first : static_cast<Core::Ui::Selectable*>(closeButton);
    }
    if (closeButton) {
        closeButton->navigation.down = first ? first : static_cast<Core::Ui::Selectable*>(playButton);
    }
}

void StartGamePopup::OnPlayButtonPressed()
{
    if (!loaded) {
        return;
    }
    // Stored before the fade begins, so the choice is already in place when the game scene opens.
    Common::LevelSession::Current().SelectLevel(numLevel);
    Close();
    transition.PerformTransition();
}

void RegisterStartGamePopup()
{
    Core::RegisterPopupClass<StartGamePopup>("StartGamePopup");
    RegisterBuyBoostersPopup();
    // Until this is set, WinPopup's replay restarts the level directly. The cast leaves a popup of
    // another class untouched, and a failed load needs no handling here because the play button
    // then stays disabled.
    WinPopup::loadStartPopupLevel = [](Core::Popup* popup, int levelId) {
        if (auto* start = dynamic_cast<StartGamePopup*>(popup)) {
            start->LoadLevelData(levelId);
        }
    };
}

} // namespace Cordelo::Game::Popups
