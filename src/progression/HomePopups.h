#pragma once
// The popups of the title screen and the map that are not about lives or levels: information,
// the yes/no dialog, the alert and the rating request.

namespace Cordelo::Game::Popups {

/// Registers "InfoPopup", "DialogPopup", "AlertPopup", "RatingPopup" and "TrickClipPopup"; once at start-up.
void RegisterHomePopups();

} // namespace Cordelo::Game::Popups
