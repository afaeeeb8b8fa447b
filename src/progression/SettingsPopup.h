#pragma once
// The settings popup of the title and map screens: the player's avatar, sound, music,
// notifications, the rewarded videos and language. Every change goes straight to the store; Save only writes it out at once.

#include "engine/ui/Text.h"
#include "presentation/Popup.h"

#include <string_view>

namespace Cordelo::Core::Ui {
class Slider;
class Toggle;
class ToggleGroup;
} // namespace Cordelo::Core::Ui

namespace Cordelo::Game::Popups {

class SettingsPopup : public Core::Popup {
public:
    /// Two toggles: index 0 the girl avatar, index 1 the boy.
    Core::Ui::ToggleGroup* avatarToggleGroup = nullptr;
    Core::Ui::Toggle* girlToggle = nullptr;
    Core::Ui::Toggle* boyToggle = nullptr;
    /// Two-position sliders, 0 or 1.
    Core::Ui::Slider* soundSlider = nullptr;
    Core::Ui::Slider* musicSlider = nullptr;
    Core::Ui::Slider* notificationSlider = nullptr;
    /// The rewarded trick clips: off hides every video button (the free life, the coin video, the
    /// retry with a free booster). Its row is hidden, and the gap closed, in a run without videos.
    Core::Ui::Slider* videoSlider = nullptr;
    /// Shows the language in use, written in that language; a press moves on to the next one.
    Core::Ui::Text* languageText = nullptr;

    void OnCreate() override;
    void OnStart() override;

    void OnGirlAvatarSelected();
    void OnBoyAvatarSelected();
    void OnSoundSliderValueChanged();
    void OnMusicSliderValueChanged();
    void OnNotificationSliderValueChanged();
    void OnVideoSliderValueChanged();
    /// The next of the ten languages: used at once, stored, and used at every later start.
    void OnLanguageButtonPressed();
    /// The language's name in that language ("Deutsch", "日本語").
    static std::string_view LanguageName(std::string_view code);
    void OnSaveButtonPressed();
    void OnCloseButtonPressed();

private:
    /// Shows what the store holds without raising the controls' change events.
    void ShowStoredValues();
    void ShowChosenAvatar();
};

/// Registers the popup class; once at start-up.
void RegisterSettingsPopup();

} // namespace Cordelo::Game::Popups
