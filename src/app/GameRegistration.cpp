#include "app/GameRegistration.h"

#include "input/SceneInput.h"
#include "level/GameScene.h"
#include "progression/BuyLivesPopup.h"
#include "level/popups/BoardPopups.h"
#include "progression/HomePopups.h"
#include "progression/HomeScene.h"
#include "progression/InLevelSettingsPopup.h"
#include "presentation/SoundManager.h"
#include "progression/LevelScene.h"
#include "progression/LocalNotifications.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RewardPopups.h"
#include "progression/RunSession.h"
#include "progression/SettingsPopup.h"
#include "progression/AdManager.h"
#include "progression/TipBanner.h"
#include "progression/TrickClip.h"
#include "presentation/LayoutManager.h"
#include "presentation/StartupSettings.h"

#include <memory>
#include "progression/SpinWheelPopup.h"
#include "tutorial/TutorialManager.h"
#include "input/GameplayManager.h"

namespace Cordelo::Game {

void RegisterGameScenesAndPopups()
{
    // Level play reaches the run (lives, coins, the chosen level, the services) only through this.
    Common::RunSession::Install();
    Scenes::RegisterHomeScene();
    Scenes::RegisterLevelScene();
    Scenes::RegisterGameScene();
    Tutorial::RegisterTutorial();
    // After the scene and the tutorial: it wraps the game scene's factory they registered.
    Actions::RegisterGameSceneInput();
    // The board played with a controller or the keyboard, in whichever game scene is built.
    Actions::RegisterGameplayInput();
    Popups::RegisterBoardPopups();
    Popups::RegisterSettingsPopup();
    Popups::RegisterBuyLivesPopup();
    Popups::RegisterHomePopups();
    // The map's gift, daily wheel and settings popups.
    Popups::RegisterRewardPopups();
    Popups::RegisterSpinWheelPopup();
    Popups::RegisterInLevelSettingsPopup();
}

namespace {
std::unique_ptr<Common::TrickClipService>& TrickClips()
{
    static std::unique_ptr<Common::TrickClipService> clips;
    return clips;
}
bool videosWanted = true;
} // namespace

void SetTrickClipsEnabled(bool enabled)
{
    videosWanted = enabled;
    if (TrickClips()) {
        TrickClips()->enabled = enabled;
    }
}

bool ReadTrickClipAhead() { return TrickClips() && TrickClips()->ReadOneAhead(); }

void StartRunServices(Core::GameLoop& loop)
{
    // The start-up settings, once per run: 60 frames a second, the screen kept awake, one finger.
    Core::Initialization::Run();
    Core::SetFps{60}.Start();
    if (!TrickClips()) {
        TrickClips() = std::make_unique<Common::TrickClipService>();
    }
    TrickClips()->enabled = videosWanted;
    Common::AdManager::SetService(TrickClips().get());
    Common::PuzzleMatchManager::Create(loop);
    // After the manager: it writes the first-start settings, "notification_enabled" among them.
    Common::LocalNotifications::Create(loop);
    // The banner listens to the orientation manager from the title screen on.
    Core::OrientationManager::Create(loop);
    UI::TipBanner::Create(loop);
    Core::SoundManager::Create(loop, Core::SoundManager::ListSoundNames());
    Core::BackgroundMusic::Create(loop);
}

} // namespace Cordelo::Game
