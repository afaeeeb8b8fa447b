#pragma once
// The user's locale as the system names it, read in one place so the layers above never look at
// the environment themselves.

#include <string>

namespace Cordelo::Core {

/// The locale for messages ("de_DE.UTF-8", "ja_JP", "C"): the first of $LC_ALL, $LC_MESSAGES and
/// $LANG that is set and not empty, or "" when none is. The browser build's C library fills $LANG
/// from the browser's language.
std::string SystemLocaleName();

} // namespace Cordelo::Core
