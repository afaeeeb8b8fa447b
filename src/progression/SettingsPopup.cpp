/*
 * Ties the popup's named widgets to the stored preferences. OnCreate looks the controls up and
 * attaches their handlers, OnStart then fills them from the stored values silently, and from there
 * on each change handler passes its new value on at once. Sound and music go through the
 * SoundManager when there is one, and otherwise straight to the store. A layout may lack a
 * control, so the pointers are checked before use.
 */
#include "progression/SettingsPopup.h"

#include "data/PreferenceKeys.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SoundManager.h"
#include "progression/AdManager.h"
#include "progression/NotificationManager.h"

#include <iterator>
#include <utility>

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
    videoSlider = WidgetAs<Core::Ui::Slider>("VideoSlider");
    if (!Common::AdManager::AreVideosOffered()) {
        // Videos turned off for the run (--no-videos, ?videos=0): their switch would do nothing.
        RemoveRow({"VideoText", "VideoSlider"});
    }
    // The avatars work only as a pair: if the layout has just one of the toggles, it gets neither
    // a group nor a handler.
    if (girlToggle && boyToggle) {
        avatarToggleGroup = &CreateChild<Core::Ui::ToggleGroup>("AvatarToggleGroup");
        girlToggle->SetGroup(avatarToggleGroup);
        boyToggle->SetGroup(avatarToggleGroup);
        // The event reports switching off as well as on. Both refresh the fading, but only the
        // toggle switched on writes the choice, so one swap does not store two opposite values.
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
        // The reported float is ignored, as the handler reads the slider itself; that lets it be
        // called without an argument.
        soundSlider->onValueChanged.Add([this](float) { OnSoundSliderValueChanged(); });
    }
    if (musicSlider) {
        musicSlider->onValueChanged.Add([this](float) { OnMusicSliderValueChanged(); });
    }
    if (notificationSlider) {
        notificationSlider->onValueChanged.Add([this](float) { OnNotificationSliderValueChanged(); });
    }
    if (videoSlider) {
        videoSlider->onValueChanged.Add([this](float) { OnVideoSliderValueChanged(); });
    }
    languageText = WidgetAs<Core::Ui::Text>("LanguageButtonText");
    if (auto* language = WidgetAs<Core::AnimatedButton>("LanguageButton")) {
        language->onClick.Add([this] { OnLanguageButtonPressed(); });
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
    // This has to follow OnCreate, which finds the controls filled here.
    ShowStoredValues();
}

void SettingsPopup::ShowStoredValues()
{
    const PreferenceStore& store = PreferenceStore::Instance();
    const bool boy = Common::ReadBoyAvatarSelected(store);
    if (girlToggle && boyToggle) {
        // The false keeps the change event quiet. Raised here, it would run the handlers and write
        // the values just read back to the store.
        girlToggle->SetIsOn(!boy, false);
        boyToggle->SetIsOn(boy, false);
        // With the events silenced, the handlers do not refresh the fading, so it is done by hand.
        ShowChosenAvatar();
    }
    if (soundSlider) {
        soundSlider->SetValue(Common::ReadSoundEnabled(store) ? 1.0f : 0.0f, false);
    }
    if (musicSlider) {
        musicSlider->SetValue(Common::ReadMusicEnabled(store) ? 1.0f : 0.0f, false);
    }
    if (languageText) {
        // The label follows the language the manager is using now, not the stored preference.
        languageText->text = std::string(LanguageName(Localization::LocalizationManager::Instance().Language()));
    }
    if (notificationSlider) {
        notificationSlider->SetValue(Common::NotificationManager::AreNotificationsEnabled() ? 1.0f : 0.0f, false);
    }
    if (videoSlider) {
        videoSlider->SetValue(Common::ReadVideosEnabled(store) ? 1.0f : 0.0f, false);
    }
}

void SettingsPopup::ShowChosenAvatar()
{
    // The avatar not chosen fades back, so the choice reads at a glance.
    for (Core::Ui::Toggle* toggle : {girlToggle, boyToggle}) {
        if (toggle) {
            // Only the alpha changes, so the picture keeps its tint. With the boy stored, the girl
            // stands at 0.45 and the boy at 1.
            toggle->color.a = toggle->IsOn() ? 1.0f : 0.45f;
        }
    }
}

void SettingsPopup::OnGirlAvatarSelected()
{
    Common::WriteBoyAvatarSelected(PreferenceStore::Instance(), false);
}

void SettingsPopup::OnBoyAvatarSelected()
{
    Common::WriteBoyAvatarSelected(PreferenceStore::Instance(), true);
}

void SettingsPopup::OnSoundSliderValueChanged()
{
    // The middle counts as on: 0.5 gives true and 0.49 gives false. A missing slider reads as off.
    const bool on = soundSlider && soundSlider->Value() >= 0.5f;
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->SetSoundEnabled(on);
    } else {
        Common::WriteSoundEnabled(PreferenceStore::Instance(), on);
    }
}

void SettingsPopup::OnMusicSliderValueChanged()
{
    const bool on = musicSlider && musicSlider->Value() >= 0.5f;
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->SetMusicEnabled(on);
    } else {
        Common::WriteMusicEnabled(PreferenceStore::Instance(), on);
        // Without a sound manager, storing the choice would not silence music already playing, so
        // the platform's audio is told too. The flag is turned round because it asks for muted,
        // not enabled.
        Core::Platform::Audio().SetMusicMuted(!on);
    }
}

void SettingsPopup::OnNotificationSliderValueChanged()
{
    Common::NotificationManager::SetNotificationEnabled(notificationSlider && notificationSlider->Value() >= 0.5f);
}

void SettingsPopup::OnVideoSliderValueChanged()
{
    Common::WriteVideosEnabled(PreferenceStore::Instance(), videoSlider && videoSlider->Value() >= 0.5f);
}

namespace {

/// The game's languages in the order the button walks them, each named in itself.
constexpr std::pair<std::string_view, std::string_view> LanguageNames[] = {
    {"enUS", "English"}, {"huHU", "Magyar"},    {"deDE", "Deutsch"}, {"esMX", "Español"}, {"frFR", "Français"},
    {"itIT", "Italiano"}, {"jaJP", "日本語"},   {"ptBR", "Português"}, {"ruRU", "Русский"}, {"zhCN", "中文"},
};

} // namespace

// An unknown code is returned unchanged, so the label shows the code rather than nothing. In that
// case the view points at the caller's own text and lasts no longer than it does; the callers here
// copy the result into a string at once.
std::string_view SettingsPopup::LanguageName(std::string_view code)
{
    for (const auto& [language, name] : LanguageNames) {
        if (language == code) {
            return name;
        }
    }
    return code;
}

void SettingsPopup::OnLanguageButtonPressed()
{
    auto& localization = Localization::LocalizationManager::Instance();
    // A language missing from the table leaves this at 0, so the next press goes to the first
    // entry, "enUS".
    std::size_t next = 0;
    for (std::size_t index = 0; index < std::size(LanguageNames); ++index) {
        if (LanguageNames[index].first == localization.Language()) {
            // The remainder wraps the walk round: from "zhCN" at index 9, (9 + 1) % 10 gives 0,
            // which is "enUS" again.
            next = (index + 1) % std::size(LanguageNames);
        }
    }
    // This view points into the constant table, so it stays valid while SetLanguage replaces the
    // language in use.
    const std::string_view code = LanguageNames[next].first;
    localization.SetLanguage(code);
    Common::WriteLanguage(PreferenceStore::Instance(), code);
    // The language is saved on the spot; the avatar, sound, music and video handlers here leave
    // that call to the Save button.
    PreferenceStore::Instance().Save();
    if (languageText) {
        languageText->text = std::string(LanguageName(code));
    }
}

void SettingsPopup::OnSaveButtonPressed()
{
    PreferenceStore::Instance().Save();
    Close();
}

void SettingsPopup::OnCloseButtonPressed()
{
    // Nothing is rolled back: changes made before closing stay in force, with or without Save.
    Close();
}

void RegisterSettingsPopup()
{
    Core::RegisterPopupClass<SettingsPopup>("SettingsPopup");
}

} // namespace Cordelo::Game::Popups
