#pragma once
// jellomix-sim funnel DATA_DIR [--table]: the level designer's view of a player's real games, read
// from the event log the game writes in its data folder.

#include <string>

namespace Cordelo::Tools {

/// Prints the funnel of the log in `dataDir` (JSON, or a text table); 0 on success, 1 with one
/// line on stderr naming the file and the fault.
int RunFunnel(const std::string& dataDir, bool table);

} // namespace Cordelo::Tools
