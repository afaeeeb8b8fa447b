/*
 * Fills an about box with text and ties its buttons to addresses from the game's configuration.
 * OnCreate looks up the text widget and binds the named buttons to their handlers; OnStart then
 * fills that text. Each address handler reads the configuration at the moment of the press.
 */
#include "progression/InfoPopup.h"

#include "data/GameConfiguration.h"
#include "engine/WallClock.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/LocalizationManager.h"
#include "presentation/Sharing.h"
#include "progression/RatingPopup.h"

namespace Cordelo::Game::Popups {

std::string YearText(int releaseYear, int currentYear)
{
    // A device clock set before the release year falls through to the single year, so a reversed
    // range such as "2026-2020" cannot appear.
    if (currentYear > releaseYear) {
        return std::to_string(releaseYear) + "-" + std::to_string(currentYear);
    }
    return std::to_string(releaseYear);
}

void InfoPopup::OnCreate()
{
    Popup::OnCreate();
    infoText = WidgetAs<Core::Ui::Text>("InfoText");
    // A button the popup does not have is skipped, so a layout may leave any of them out.
    auto bind = [this](std::string_view name, std::function<void()> action) {
        if (auto* button = WidgetAs<Core::AnimatedButton>(name)) {
            button->onClick.Add(std::move(action));
        }
    };
    bind("WebsiteButton", [this] { OnWebsiteButtonPressed(); });
    bind("PrivacyButton", [this] { OnPrivacyButtonPressed(); });
    // Widget names count from 1 and the array from 0: "SocialButton1" opens SocialPages[0]. The
    // index is captured by value because the loop variable is gone when the press comes.
    for (std::size_t index = 0; index < SocialPages.size(); ++index) {
        bind("SocialButton" + std::to_string(index + 1), [this, index] { OnSocialButtonPressed(index); });
    }
    bind("CloseButton", [this] { OnCloseButtonPressed(); });
}

void InfoPopup::OnStart()
{
    Popup::OnStart();
    const Common::GameConfiguration& config = CurrentConfiguration();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    Core::WallClock::Now().ToCivil(year, month, day, hour, minute, second);
    auto& localization = Localization::LocalizationManager::Instance();
    const std::string reserved = localization.Localize("Info.AllRightsReserved", "All Rights Reserved");
    // The result overwrites its own template, so the fill relies on running once per popup.
    if (infoText) {
        // The widget's own text is the template, already in the player's language.
        infoText->text = Localization::FormatComposite(
            infoText->text, {config.shortName, config.version, YearText(config.releaseDate, year), config.studio, reserved});
    }
}

void InfoPopup::OnWebsiteButtonPressed()
{
    Core::OpenAddressOr(parentScene.Get(), CurrentConfiguration().urlWebsite);
}

void InfoPopup::OnPrivacyButtonPressed()
{
    Core::OpenAddressOr(parentScene.Get(), CurrentConfiguration().urlPrivacy);
}

void InfoPopup::OnSocialButtonPressed(std::size_t index)
{
    if (index >= SocialPages.size()) {
        return;
    }
    const std::string& website = CurrentConfiguration().urlWebsite;
    Core::OpenAddressOr(parentScene.Get(), website + SocialPages[index], website);
}

void InfoPopup::OnCloseButtonPressed() { Close(); }

} // namespace Cordelo::Game::Popups
