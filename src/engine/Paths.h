#pragma once
// Where the player's data lives.

#include <string>

namespace Cordelo::Core {

class Paths {
public:
    /// The user's data folder: the one set by --data-dir, else $XDG_DATA_HOME/jellomix, else
    /// ~/.local/share/jellomix. Created on first use.
    static const std::string& UserDataDir();
    static void SetUserDataDir(const std::string& dir);
};

} // namespace Cordelo::Core
