#include "progression/GameRegistration.h"

#include "level/GameScene.h"
#include "progression/BuyLivesPopup.h"
#include "level/popups/BoardPopups.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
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
}

} // namespace Cordelo::Game
