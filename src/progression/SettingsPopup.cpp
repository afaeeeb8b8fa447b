#include "progression/SettingsPopup.h"

#include "data/PreferenceKeys.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "presentation/AnimatedButton.h"
#include "presentation/SoundManager.h"
#include "progression/NotificationManager.h"

namespace Cordelo::Game::Popups {

namespace Keys = Common::PreferenceKeys;
using Core::PreferenceStore;


void SettingsPopup::OnCreate()
{
    Popup::OnCreate();
    girlToggle = WidgetAs<Core::Ui::Toggle>("GirlToggle");
    boyToggle = WidgetAs<Core::Ui::Toggle>("BoyToggle");
    soundSlider = WidgetAs<Core::Ui::Slider>("SoundSlider");
    musicSlider = WidgetAs<Core::Ui::Slider>("MusicSlider");
    notificationSlider = WidgetAs<Core::Ui::Slider>("NotificationSlider");
    if (girlToggle && boyToggle) {
        avatarToggleGroup = &CreateChild<Core::Ui::ToggleGroup>("AvatarToggleGroup");
        girlToggle->SetGroup(avatarToggleGroup);
        boyToggle->SetGroup(avatarToggleGroup);
        girlToggle->onValueChanged.Add([this](bool on) {
            ShowChosenAvatar();
            if (on) {
                OnGirlAvatarSelected();
            }
        });
        boyToggle->onValueChanged.Add([this](bool on) {
            ShowChosenAvatar();
            if (on) {
                OnBoyAvatarSelected();
            }
        });
    }
    if (soundSlider) {
        soundSlider->onValueChanged.Add([this](float) { OnSoundSliderValueChanged(); });
    }
    if (musicSlider) {
        musicSlider->onValueChanged.Add([this](float) { OnMusicSliderValueChanged(); });
    }
    if (notificationSlider) {
        notificationSlider->onValueChanged.Add([this](float) { OnNotificationSliderValueChanged(); });
    }
    if (auto* save = WidgetAs<Core::AnimatedButton>("SaveButton")) {
        save->onClick.Add([this] { OnSaveButtonPressed(); });
    }
    if (auto* close = WidgetAs<Core::AnimatedButton>("CloseButton")) {
        close->onClick.Add([this] { OnCloseButtonPressed(); });
    }
}

void SettingsPopup::OnStart()
{
    Popup::OnStart();
    ShowStoredValues();
}

void SettingsPopup::ShowStoredValues()
{
    const PreferenceStore& store = PreferenceStore::Instance();
    const bool boy = store.GetInt(Keys::AvatarSelected, 0) == 1;
    if (girlToggle && boyToggle) {
        girlToggle->SetIsOn(!boy, false);
        boyToggle->SetIsOn(boy, false);
        ShowChosenAvatar();
    }
    if (soundSlider) {
        soundSlider->SetValue(float(store.GetInt(Keys::SoundEnabled, 0)), false);
    }
    if (musicSlider) {
        musicSlider->SetValue(float(store.GetInt(Keys::MusicEnabled, 0)), false);
    }
    if (notificationSlider) {
        notificationSlider->SetValue(Common::NotificationManager::AreNotificationsEnabled() ? 1.0f : 0.0f, false);
    }
}

void SettingsPopup::ShowChosenAvatar()
{
    // The avatar not chosen fades back, so the choice reads at a glance.
    for (Core::Ui::Toggle* toggle : {girlToggle, boyToggle}) {
        if (toggle) {
            toggle->color.a = toggle->IsOn() ? 1.0f : 0.45f;
        }
    }
}

void SettingsPopup::OnGirlAvatarSelected()
{
    PreferenceStore::Instance().SetInt(Keys::AvatarSelected, 0);
}

void SettingsPopup::OnBoyAvatarSelected()
{
    PreferenceStore::Instance().SetInt(Keys::AvatarSelected, 1);
}

void SettingsPopup::OnSoundSliderValueChanged()
{
    const bool on = soundSlider && soundSlider->Value() >= 0.5f;
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->SetSoundEnabled(on);
    } else {
        PreferenceStore::Instance().SetInt(Keys::SoundEnabled, on ? 1 : 0);
    }
}

void SettingsPopup::OnMusicSliderValueChanged()
{
    const bool on = musicSlider && musicSlider->Value() >= 0.5f;
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->SetMusicEnabled(on);
    } else {
        PreferenceStore::Instance().SetInt(Keys::MusicEnabled, on ? 1 : 0);
        Core::Platform::Audio().SetMusicMuted(!on);
    }
}

void SettingsPopup::OnNotificationSliderValueChanged()
{
    Common::NotificationManager::SetNotificationEnabled(notificationSlider && notificationSlider->Value() >= 0.5f);
}

void SettingsPopup::OnSaveButtonPressed()
{
    PreferenceStore::Instance().Save();
    Close();
}

void SettingsPopup::OnCloseButtonPressed()
{
    Close();
}

void RegisterSettingsPopup()
{
    Core::RegisterPopupClass<SettingsPopup>("SettingsPopup");
}

} // namespace Cordelo::Game::Popups
