// The popup behind the pause button: sound, music, leave the level.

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

// Switches sound and music, and leads on to the exit confirmation. While the popup is open the
// scene's pause button is moved from the HUD to the scene's own canvas; OnStart takes it there and
// ReturnSettingsButton brings it back, called by the close handler and by the exit button. The two
// switches keep no state here: each press changes the setting and ShowSwitches then reads the
// pictures anew from the preference store.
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
    // Without a canvas there is nowhere to move the button, so it stays on the HUD.
    if (!scene || !scene->canvas) {
        return;
    }
    // The pause button stays reachable above the popup and its darkening.
    if (Core::Node* button = scene->Find("SettingsButton")) {
        button->SetParent(*scene->canvas);
        button->drawOrder = 1000;
    }
}

// Has to run after every toggle, since nothing else here updates the pictures.
void InGameSettingsPopup::ShowSwitches()
{
    PreferenceStore& store = PreferenceStore::Instance();
    if (soundButton) {
        soundButton->image = Common::ReadSoundEnabled(store) ? "UI/SoundOn" : "UI/SoundOff";
    }
    if (musicButton) {
        musicButton->image = Common::ReadMusicEnabled(store) ? "UI/MusicOn" : "UI/MusicOff";
    }
}

void InGameSettingsPopup::OnSoundButtonPressed()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->ToggleSound();
    } else {
        // With no sound manager to do the toggling, the stored flag is flipped directly, so the
        // choice is still kept.
        PreferenceStore& store = PreferenceStore::Instance();
        Common::WriteSoundEnabled(store, !Common::ReadSoundEnabled(store));
    }
    ShowSwitches();
}

void InGameSettingsPopup::OnMusicButtonPressed()
{
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->ToggleMusic();
    } else {
        PreferenceStore& store = PreferenceStore::Instance();
        Common::WriteMusicEnabled(store, !Common::ReadMusicEnabled(store));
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
    // The parent check makes repeated calls harmless: on the exit path this runs once directly and
    // may run again from the close handler, and the second call finds the button already on the
    // HUD.
    if (hud && button && button->Parent() != hud) {
        button->SetParent(*hud);
        button->drawOrder = 0;
    }
}

void InGameSettingsPopup::OnExitButtonPressed()
{
    // Fetched first and kept in a local, so that nothing after the close has to read this popup.
    Core::BaseScene* scene = parentScene.Get();
    ReturnSettingsButton();
    if (!scene) {
        Close();
        return;
    }
    // This popup is closed before the confirmation opens; in the other order the current popup
    // would be the confirmation itself.
    scene->CloseCurrentPopup();
    scene->OpenPopup<Core::Popup>("Popups/ExitGamePopup", {}, true);
}

} // namespace Cordelo::Game::Popups
