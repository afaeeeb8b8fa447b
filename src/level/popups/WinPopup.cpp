// The win popup: stars, replay, share, and the count towards the rating request.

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
#include "presentation/Sharing.h"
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
    // The big way on: back to the map, where the avatar walks to the level just opened.
    BindButton("ContinueButton", [this] { OnCloseButtonPressed(); });
}

void WinPopup::OnStart()
{
    EndGamePopup::OnStart();
    NoMovesOrTimePopup::LoseStreak = 0;
    PreferenceStore& store = PreferenceStore::Instance();
    const int wins = Common::ReadNumWins(store);
    // A negative count means the player has rated the game: no more asking.
    if (wins < 0) {
        return;
    }
    Common::WriteNumWins(store, wins + 1);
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
    const std::string link = Common::LevelSession::Current().ShareLink();
    const std::string title = Common::LevelSession::Current().ShareTitle();
    lastShareText = Localization::FormatComposite("{0} {1}", {message, link});
    Core::ShareTextFrom(parentScene.Get(), title, lastShareText);
}

} // namespace Cordelo::Game::Popups
