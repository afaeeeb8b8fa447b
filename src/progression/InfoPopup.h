#pragma once
// About the game: its name, version, the years and the studio, and buttons to the website, the
// privacy policy and the studio's three community pages. Registered as "InfoPopup" by
// RegisterHomePopups.

#include "presentation/Popup.h"

#include <array>
#include <string>

namespace Cordelo::Core::Ui {
class Text;
}

namespace Cordelo::Game::Popups {

/// "2026" when the current year is not later than the release year, else "2026-2028".
std::string YearText(int releaseYear, int currentYear);

class InfoPopup : public Core::Popup {
public:
    /// The studio's community pages, under the website: the forum, the picture gallery, the videos.
    static constexpr std::array<const char*, 3> SocialPages{"/community", "/gallery", "/videos"};

    Core::Ui::Text* infoText = nullptr;

    void OnCreate() override;
    /// Fills the information text: the template "Info.Text" with the short name, the version, the
    /// year text, the studio and the localized "All Rights Reserved".
    void OnStart() override;

    void OnWebsiteButtonPressed();
    void OnPrivacyButtonPressed();
    /// `index` 0..2 into SocialPages.
    void OnSocialButtonPressed(std::size_t index);
    void OnCloseButtonPressed();

private:
    std::string infoTemplate;
};

} // namespace Cordelo::Game::Popups
