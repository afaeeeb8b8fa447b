#include "level/popups/LevelPopups.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "level/GameScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "presentation/SoundManager.h"
#include "presentation/Transition.h"
#include "presentation/Sharing.h"
#include "progression/AdManager.h"
#include "progression/AnalyticsManager.h"
#include "progression/LivesViewModels.h"
#include "progression/PuzzleMatchManager.h"

#include <algorithm>

namespace Cordelo::Game::Popups {

using Common::PuzzleMatchManager;
using Core::PreferenceStore;
namespace Keys = Common::PreferenceKeys;
namespace Ui = Core::Ui;

// ---- Shared ------------------------------------------------------------------------------------

namespace {

std::string Localize(std::string_view key, std::string_view fallback)
{
    return Localization::LocalizationManager::Instance().Localize(key, fallback);
}

/// Shows the avatar the player chose: 0 the girl (the boy hidden), anything else the boy.
void ShowChosenAvatar(Ui::Widget* girl, Ui::Widget* boy)
{
    const bool girlChosen = PreferenceStore::Instance().GetInt(Keys::AvatarSelected, 0) == 0;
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

void BindButtonOf(const Core::Popup& popup, std::string_view name, std::function<void()> action)
{
    if (auto* button = popup.WidgetAs<Core::AnimatedButton>(name)) {
        button->onClick.Add(std::move(action));
    }
}

} // namespace

Scenes::GameScene* ParentGameScene(const Core::Popup& popup)
{
    return dynamic_cast<Scenes::GameScene*>(popup.parentScene.Get());
}

void TakeLife()
{
    if (PuzzleMatchManager::instance && PuzzleMatchManager::instance->livesSystem) {
        PuzzleMatchManager::instance->livesSystem->RemoveLife();
        return;
    }
    // No lives system (a scene opened on its own): the stored count still goes down, never below 0.
    PreferenceStore& store = PreferenceStore::Instance();
    store.SetInt(Keys::NumLives, std::max(store.GetInt(Keys::NumLives, 0) - 1, 0));
    store.Save();
}

void GrantBooster(BoosterType booster)
{
    PreferenceStore& store = PreferenceStore::Instance();
    const std::string key = Keys::BoosterCountKey(booster);
    store.SetInt(key, store.GetInt(key, 0) + 1);
    store.Save();
}

void ArrangeGoalRow(const std::vector<UI::GoalUiElement*>& icons, float spacing)
{
    for (std::size_t index = 0; index < icons.size(); ++index) {
        const float offset = (static_cast<float>(index) - static_cast<float>(icons.size() - 1) * 0.5f) * spacing;
        icons[index]->AnchorAt({0.5f, 0.5f}, {150.0f, 170.0f}, {offset, 0.0f});
    }
}

void GoalPanel::SetGoals(const std::vector<std::unique_ptr<Common::Goal>>& goals)
{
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
    ArrangeGoalRow(icons, 170.0f);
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

// ---- LevelGoalsPopup ---------------------------------------------------------------------------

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

// ---- EndGamePopup ------------------------------------------------------------------------------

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

void EndGamePopup::SetGoals(const std::vector<UI::GoalUiElement*>& hudGoals)
{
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
        copy.image->image = hud->image->image;
        copy.targetAmount = hud->targetAmount;
        copy.currentAmount = hud->currentAmount;
        copy.currentGoal = nullptr;
        copy.SetCompletedTick(hud->isCompleted);
        copies.push_back(&copy);
    }
    ArrangeGoalRow(copies, 170.0f);
}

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
    if (PreferenceStore::Instance().GetInt(Keys::NumLives, 0) >= 1) {
        scene->RestartGame();
        Close();
    } else {
        scene->OpenPopup<Core::Popup>(Common::BuyLivesPopupPath, {}, true);
    }
}

void EndGamePopup::OnCloseButtonPressed()
{
    Close();
    LeaveToMap();
}

// ---- WinPopup ----------------------------------------------------------------------------------

std::function<void(Core::Popup*, int)> WinPopup::loadStartPopupLevel;

void WinPopup::OnCreate()
{
    EndGamePopup::OnCreate();
    star1 = WidgetAs<Ui::Image>("Star1");
    star2 = WidgetAs<Ui::Image>("Star2");
    star3 = WidgetAs<Ui::Image>("Star3");
    for (int index = 0; index < 3; ++index) {
        const std::string prefix = "Star" + std::to_string(index + 1);
        starParticles[index] = Widget(prefix + "Particles");
        starWhiteParticles[index] = Widget(prefix + "WhiteParticles");
    }
    BindButton("ReplayButton", [this] { OnRestartButtonClick(); });
    BindButton("ShareButton", [this] { OnShareButtonClick(); });
}

void WinPopup::OnStart()
{
    EndGamePopup::OnStart();
    NoMovesOrTimePopup::LoseStreak = 0;
    PreferenceStore& store = PreferenceStore::Instance();
    const int wins = store.GetInt(Keys::NumWins, 0);
    // A negative count means the player has rated the game: no more asking.
    if (wins < 0) {
        return;
    }
    store.SetInt(Keys::NumWins, wins + 1);
    store.Save();
    if (wins + 1 >= Common::ReadRatingTrigger(store)) {
        StartRoutine(OpenRatingPopupAfterDelay());
    }
}

Core::Routine WinPopup::OpenRatingPopupAfterDelay()
{
    co_await Core::WaitForSeconds(Scenes::LevelPlay::RatingPopupDelay);
    // The rating popup belongs to the home screen's settings; a game without it asks nothing.
    if (Core::BaseScene* scene = parentScene.Get(); scene && Core::Resources::Exists("Popups/RatingPopup")) {
        scene->OpenPopup<Core::Popup>("Popups/RatingPopup", {}, true);
    }
}

void WinPopup::SetStars(int stars)
{
    Ui::Image* images[3] = {star1, star2, star3};
    for (int index = std::max(stars, 0); index < 3; ++index) {
        if (images[index]) {
            images[index]->image = disabledStarSprite;
        }
        if (starParticles[index]) {
            starParticles[index]->SetActive(false);
        }
        if (starWhiteParticles[index]) {
            starWhiteParticles[index]->SetActive(false);
        }
    }
}

void WinPopup::OnRestartButtonClick()
{
    Scenes::GameScene* scene = ParentGameScene(*this);
    if (!scene) {
        return;
    }
    const int levelId = scene->CurrentLevel().id;
    if (loadStartPopupLevel && Core::Resources::Exists("Popups/StartGamePopup")) {
        scene->OpenPopup<Core::Popup>(
            "Popups/StartGamePopup", [levelId](Core::Popup* popup) { loadStartPopupLevel(popup, levelId); }, true);
        return;
    }
    // No start popup in this build: the level starts again here, as the lose popup's retry does.
    OnReplayButtonPressed();
}

void WinPopup::OnShareButtonClick()
{
    const std::string score = scoreText ? scoreText->text : std::string("0");
    const std::string message = Localization::LocalizationManager::Instance().Localize(
        "Share.Share", "I’ve scored {0} points in #Jellomix, try to beat me!", {score});
    std::string link;
    std::string title;
    if (PuzzleMatchManager::instance) {
        link = PuzzleMatchManager::instance->gameConfig.urlDownloadGooglePlay;
        title = PuzzleMatchManager::instance->gameConfig.shortName;
    }
    lastShareText = Localization::FormatComposite("{0} {1}", {message, link});
    Core::ShareTextFrom(parentScene.Get(), title, lastShareText);
}

// ---- LosePopup ---------------------------------------------------------------------------------

LosePopup::~LosePopup()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->StopSound("Rain");
    }
}

void LosePopup::OnCreate()
{
    EndGamePopup::OnCreate();
    buttonClose = WidgetAs<Core::AnimatedButton>("CloseButton");
    buttonRetry = WidgetAs<Core::AnimatedButton>("RetryButton");
    buttonRetryWithoutBooster = WidgetAs<Core::AnimatedButton>("RetryWithoutBoosterButton");
    buttonRetryWithFreeBooster = WidgetAs<Core::AnimatedButton>("RetryWithFreeBoosterButton");
    BindButton("RetryButton", [this] { OnReplayButtonPressed(); });
    BindButton("RetryWithoutBoosterButton", [this] { OnReplayButtonPressed(); });
    BindButton("RetryWithFreeBoosterButton", [this] { OnReplayWithAFreeBooster(); });
    if (buttonRetryWithoutBooster) {
        buttonRetryWithoutBooster->SetActive(false);
    }
    if (buttonRetryWithFreeBooster) {
        buttonRetryWithFreeBooster->SetActive(false);
    }
}

void LosePopup::OnStart()
{
    EndGamePopup::OnStart();
    const bool offerVideo = Common::AdManager::IsVideoAdReady() && PreferenceStore::Instance().GetInt(Keys::NumLives, 0) > 0;
    if (!offerVideo) {
        return;
    }
    if (buttonRetry) {
        buttonRetry->SetActive(false);
    }
    if (buttonRetryWithoutBooster) {
        buttonRetryWithoutBooster->SetActive(true);
    }
    if (buttonRetryWithFreeBooster) {
        buttonRetryWithFreeBooster->SetActive(true);
    }
    if (buttonClose && buttonRetryWithFreeBooster) {
        buttonClose->navigation.down = buttonRetryWithFreeBooster;
        buttonRetryWithFreeBooster->navigation.up = buttonClose;
    }
}

void LosePopup::OnReplayWithAFreeBooster()
{
    if (!ParentGameScene(*this)) {
        return;
    }
    Core::WeakRef<Core::Popup> self(this);
    Common::AdManager::ShowVideoAd([self] {
        auto* popup = static_cast<LosePopup*>(self.Get());
        if (!popup) {
            return;
        }
        Scenes::GameScene* scene = ParentGameScene(*popup);
        if (!scene) {
            return;
        }
        static constexpr BoosterType Prizes[] = {BoosterType::ExtraMoves, BoosterType::ComboClear, BoosterType::SweetStart};
        const BoosterType booster = Prizes[Core::Random::Range(0, 3)];
        GrantBooster(booster);
        popup->grantedBooster = booster;
        popup->Close();
        scene->RestartGame();
        Core::PlayMusic::Play("GameScene");
    });
}

// ---- NoMovesOrTimePopup ------------------------------------------------------------------------

int NoMovesOrTimePopup::LoseStreak = 0;

std::string NoMovesOrTimePopup::BoosterSprite(BoosterType booster)
{
    return "UI/Booster/" + std::string(Common::MemberName(booster));
}

void NoMovesOrTimePopup::OnCreate()
{
    Popup::OnCreate();
    numCoinsText = WidgetAs<Ui::Text>("NumCoinsText");
    boosterText = WidgetAs<Ui::Text>("BoosterText");
    costText = WidgetAs<Ui::Text>("CostText");
    titleText = WidgetAs<Ui::Text>("TitleText");
    coinParticles = Widget("CoinParticles");
    girl = WidgetAs<Ui::Widget>("Girl");
    boy = WidgetAs<Ui::Widget>("Boy");
    plus1 = WidgetAs<Ui::Widget>("Plus1");
    plus2 = WidgetAs<Ui::Widget>("Plus2");
    boosterImage1 = WidgetAs<Ui::Image>("BoosterImage1");
    boosterImage2 = WidgetAs<Ui::Image>("BoosterImage2");
    boosterImage3 = WidgetAs<Ui::Image>("BoosterImage3");
    if (coinParticles) {
        coinParticles->SetActive(false);
    }
    BindButtonOf(*this, "PlayButton", [this] { OnPlayButtonPressed(); });
    BindButtonOf(*this, "ExitButton", [this] { OnExitButtonPressed(); });
}

void NoMovesOrTimePopup::OnStart()
{
    Popup::OnStart();
    if (numCoinsText) {
        numCoinsText->text = Common::FormatGroupedNumber(PreferenceStore::Instance().GetInt(Keys::NumCoins, 0),
                                                         Core::WallClock::CultureName());
    }
    ShowChosenAvatar(girl, boy);
}

void NoMovesOrTimePopup::SetGameScene(Scenes::GameScene* scene)
{
    gameScene = scene;
    ++LoseStreak;
    boosters.clear();
    if (!scene) {
        return;
    }
    const Common::GameConfiguration& config = scene->gameBoard->gameConfig;
    if (costText) {
        costText->text = std::to_string(config.continueCost);
    }
    const bool timeLevel = scene->CurrentLevel().limitType == LimitType::Time;
    if (titleText) {
        titleText->text = timeLevel ? Localize("NoMoves.OutOfTime", "Out of time!") : Localize("NoMoves.OutOfMoves", "Out of moves!");
    }
    std::string offer;
    if (timeLevel) {
        if (boosterImage1) {
            boosterImage1->image = extraTimeSprite;
        }
        offer = Localize("Booster.ExtraTimeTitle", "Extra Time");
    } else {
        if (boosterImage1) {
            boosterImage1->image = BoosterSprite(BoosterType::ExtraMoves);
        }
        offer = Localize("Booster.ExtraMovesTitle", "Extra Moves");
    }

    const int reached = Common::ReadNextLevel(PreferenceStore::Instance());
    auto offerOneOf = [&](const std::vector<BoosterType>& candidates, Ui::Image* image, Ui::Widget* plus) {
        const BoosterType booster = candidates[static_cast<std::size_t>(Core::Random::Range(0, static_cast<int>(candidates.size())))];
        boosters.push_back(booster);
        const std::string member(Common::MemberName(booster));
        // "Booster.<member>Title", with the member's name when the table lacks it.
        const std::string titleKey = Localization::FormatComposite("Booster.{0}Title", {member});
        offer += ", " + Localization::LocalizationManager::Instance().Localize(titleKey, member);
        if (image) {
            image->image = BoosterSprite(booster);
            image->SetActive(true);
        }
        if (plus) {
            plus->SetActive(true);
        }
    };
    using namespace Scenes::LevelPlay;
    if (reached >= BoosterLollipopLevel && LoseStreak >= 3) {
        std::vector<BoosterType> candidates{BoosterType::Lollipop};
        if (reached >= BoosterBombLevel) {
            candidates.push_back(BoosterType::Bomb);
        }
        if (reached >= BoosterSwitchLevel) {
            candidates.push_back(BoosterType::Switch);
        }
        if (reached >= BoosterColorBombLevel) {
            candidates.push_back(BoosterType::ColorBomb);
        }
        offerOneOf(candidates, boosterImage2, plus1);
    } else {
        if (boosterImage2) {
            boosterImage2->SetActive(false);
        }
        if (plus1) {
            plus1->SetActive(false);
        }
    }
    if (reached >= BoosterComboClearLevel && LoseStreak >= 5) {
        std::vector<BoosterType> candidates{BoosterType::ComboClear};
        if (reached >= BoosterSweetStartLevel) {
            candidates.push_back(BoosterType::SweetStart);
        }
        offerOneOf(candidates, boosterImage3, plus2);
    } else {
        if (boosterImage3) {
            boosterImage3->SetActive(false);
        }
        if (plus2) {
            plus2->SetActive(false);
        }
    }
    offer += "!";
    if (boosterText) {
        boosterText->text = offer;
    }
    ArrangeOffer();
}

void NoMovesOrTimePopup::ArrangeOffer()
{
    // The items shown sit as one centred row, however many there are.
    std::vector<Ui::Widget*> row;
    for (Ui::Widget* item : {static_cast<Ui::Widget*>(boosterImage1), plus1, static_cast<Ui::Widget*>(boosterImage2), plus2,
                             static_cast<Ui::Widget*>(boosterImage3)}) {
        if (item && item->IsActiveSelf()) {
            row.push_back(item);
        }
    }
    constexpr float Step = 135.0f;
    for (std::size_t index = 0; index < row.size(); ++index) {
        row[index]->anchoredPosition.x = (static_cast<float>(index) - static_cast<float>(row.size() - 1) * 0.5f) * Step;
    }
}

void NoMovesOrTimePopup::OnPlayButtonPressed()
{
    if (bought || !gameScene) {
        return;
    }
    const int cost = gameScene->gameBoard->gameConfig.continueCost;
    Common::CoinsSystem fallbackCoins;
    Common::CoinsSystem& coins =
        PuzzleMatchManager::instance && PuzzleMatchManager::instance->coinsSystem ? *PuzzleMatchManager::instance->coinsSystem : fallbackCoins;
    // The boosters are handed out only once the coins are taken, so a purchase never half-happens.
    if (!coins.CanAfford(cost)) {
        UI::PlayUiSound("Error");
        return;
    }
    coins.SpendCoins(cost);
    bought = true;
    for (BoosterType booster : boosters) {
        GrantBooster(booster);
    }
    PreferenceStore::Instance().Save();
    if (coinParticles) {
        coinParticles->SetActive(true);
    }
    UI::PlayUiSound("CoinsPopButton");
    Scenes::GameScene* scene = gameScene;
    Close();
    scene->Continue();
}

void NoMovesOrTimePopup::OnExitButtonPressed()
{
    if (bought) {
        return;
    }
    Scenes::GameScene* scene = gameScene ? gameScene : ParentGameScene(*this);
    Close();
    if (scene) {
        scene->OpenLosePopup();
    }
}

// ---- InGameSettingsPopup -----------------------------------------------------------------------

void InGameSettingsPopup::OnCreate()
{
    Popup::OnCreate();
    soundButton = WidgetAs<Core::AnimatedButton>("SoundButton");
    musicButton = WidgetAs<Core::AnimatedButton>("MusicButton");
    BindButtonOf(*this, "SoundButton", [this] { OnSoundButtonPressed(); });
    BindButtonOf(*this, "MusicButton", [this] { OnMusicButtonPressed(); });
    BindButtonOf(*this, "ExitButton", [this] { OnExitButtonPressed(); });
    // However it closes (resume, the pause button), the pause button goes back to the HUD.
    onClose.Add([this] { ReturnSettingsButton(); });
}

void InGameSettingsPopup::OnStart()
{
    Popup::OnStart();
    ShowSwitches();
    Core::BaseScene* scene = parentScene.Get();
    if (!scene || !scene->canvas) {
        return;
    }
    // The pause button stays reachable above the popup and its darkening.
    if (Core::Node* button = scene->Find("SettingsButton")) {
        button->SetParent(*scene->canvas);
        button->drawOrder = 1000;
    }
}

void InGameSettingsPopup::ShowSwitches()
{
    PreferenceStore& store = PreferenceStore::Instance();
    if (soundButton) {
        soundButton->image = store.GetInt(Keys::SoundEnabled, 1) == 1 ? "UI/SoundOn" : "UI/SoundOff";
    }
    if (musicButton) {
        musicButton->image = store.GetInt(Keys::MusicEnabled, 1) == 1 ? "UI/MusicOn" : "UI/MusicOff";
    }
}

void InGameSettingsPopup::OnSoundButtonPressed()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->ToggleSound();
    } else {
        PreferenceStore& store = PreferenceStore::Instance();
        store.SetInt(Keys::SoundEnabled, store.GetInt(Keys::SoundEnabled, 1) == 1 ? 0 : 1);
    }
    ShowSwitches();
}

void InGameSettingsPopup::OnMusicButtonPressed()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->ToggleMusic();
    } else {
        PreferenceStore& store = PreferenceStore::Instance();
        store.SetInt(Keys::MusicEnabled, store.GetInt(Keys::MusicEnabled, 1) == 1 ? 0 : 1);
    }
    ShowSwitches();
}

void InGameSettingsPopup::ReturnSettingsButton()
{
    Core::BaseScene* scene = parentScene.Get();
    if (!scene) {
        return;
    }
    Core::Node* hud = scene->Find("GameUICanvas");
    Core::Node* button = scene->Find("SettingsButton");
    if (hud && button && button->Parent() != hud) {
        button->SetParent(*hud);
        button->drawOrder = 0;
    }
}

void InGameSettingsPopup::OnExitButtonPressed()
{
    Core::BaseScene* scene = parentScene.Get();
    ReturnSettingsButton();
    if (!scene) {
        Close();
        return;
    }
    scene->CloseCurrentPopup();
    scene->OpenPopup<Core::Popup>("Popups/ExitGamePopup", {}, true);
}

// ---- ExitGamePopup -----------------------------------------------------------------------------

bool ExitGamePopup::LeavingCostsLife(const Scenes::GameScene& scene)
{
    return scene.gameBoard->currentLimit < scene.CurrentLevel().limit;
}

void ExitGamePopup::OnCreate()
{
    Popup::OnCreate();
    lifeText = WidgetAs<Ui::Widget>("LifeText");
    BindButtonOf(*this, "ExitButton", [this] { OnExitButtonPressed(); });
}

void ExitGamePopup::OnStart()
{
    Popup::OnStart();
    const Scenes::GameScene* scene = ParentGameScene(*this);
    if (scene && !LeavingCostsLife(*scene) && lifeText) {
        lifeText->SetActive(false);
    }
}

void ExitGamePopup::OnExitButtonPressed()
{
    if (const Scenes::GameScene* scene = ParentGameScene(*this); scene && LeavingCostsLife(*scene)) {
        TakeLife();
    }
    LeaveToMap();
}

// ---- Registration ------------------------------------------------------------------------------

void RegisterLevelPopups()
{
    Core::RegisterPopupClass<LevelGoalsPopup>("LevelGoalsPopup");
    Core::RegisterPopupClass<WinPopup>("WinPopup");
    Core::RegisterPopupClass<LosePopup>("LosePopup");
    Core::RegisterPopupClass<NoMovesOrTimePopup>("NoMovesOrTimePopup");
    Core::RegisterPopupClass<InGameSettingsPopup>("InGameSettingsPopup");
    Core::RegisterPopupClass<ExitGamePopup>("ExitGamePopup");
}

} // namespace Cordelo::Game::Popups
