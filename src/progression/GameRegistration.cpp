/*
 * Gathers the start-up work of the game in two steps. The first only registers scene and popup
 * classes, so they can later be created by name; the second creates the services that live on the
 * given game loop: the application manager, sound and music.
 */
#include "progression/GameRegistration.h"

#include "level/GameScene.h"
#include "progression/BuyLivesPopup.h"
#include "level/popups/BoardPopups.h"
#include "progression/HomePopups.h"
#include "progression/HomeScene.h"
#include "presentation/SoundManager.h"
#include "progression/LevelScene.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/SettingsPopup.h"

namespace Cordelo::Game {

void RegisterGameScenesAndPopups()
{
    Scenes::RegisterHomeScene();
    Scenes::RegisterLevelScene();
    Scenes::RegisterGameScene();
    Popups::RegisterBoardPopups();
    Popups::RegisterSettingsPopup();
    Popups::RegisterBuyLivesPopup();
    Popups::RegisterHomePopups();
}

void StartRunServices(Core::GameLoop& loop)
{
    Common::PuzzleMatchManager::Create(loop);
    Core::SoundManager::Create(loop, Core::SoundManager::ListSoundNames());
    Core::BackgroundMusic::Create(loop);
}

} // namespace Cordelo::Game
