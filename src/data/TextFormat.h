#pragma once
// Number texts shared by the data records' text forms.

#include <string>

namespace Cordelo::Game::Common {

/// The shortest decimal text that reads back as the same double ("0.5", "0.1", "1", "-2.25").
std::string FormatShortestDouble(double value);

} // namespace Cordelo::Game::Common
