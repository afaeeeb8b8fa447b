#pragma once
// Small helpers the level popups share; for the files of src/level/popups/ only.

#include "presentation/LocalizationManager.h"
#include "presentation/Popup.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Popups::detail {

/// The text of a translation key, `fallback` when the table has none.
std::string Localize(std::string_view key, std::string_view fallback);
/// The same with the text's {0}, {1}... filled in.
std::string Localize(std::string_view key, std::string_view fallback, const std::vector<Localization::FormatArgument>& arguments);

/// Shows the avatar the player chose: 0 the girl (the boy hidden), anything else the boy.
void ShowChosenAvatar(Core::Ui::Widget* girl, Core::Ui::Widget* boy);

/// To the level map (the home scene when no map is built into this game).
void LeaveToMap();

/// Runs `action` when the popup's button of this name is pressed (nothing when it has none).
void BindButtonOf(const Core::Popup& popup, std::string_view name, std::function<void()> action);

} // namespace Cordelo::Game::Popups::detail
