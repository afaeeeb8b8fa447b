// Confirms leaving a level; costs a life once the level has been played.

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

// Decides whether leaving a level costs a life and then leaves for the map. The test compares what
// is left of the limit with the level's full limit: with a limit of 30, leaving at 30 is free and
// leaving at 29 costs a life. OnStart uses it to hide the warning and OnExitButtonPressed to take
// the life, so both must keep using the same test. Without a game scene the warning stays as the
// template has it and no life is taken.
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
    // The life is taken before the transition starts, while the scene and its board can still be
    // asked.
    if (const Scenes::GameScene* scene = ParentGameScene(*this); scene && LeavingCostsLife(*scene)) {
        TakeLife();
    }
    LeaveToMap();
}

} // namespace Cordelo::Game::Popups
