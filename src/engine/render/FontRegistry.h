#pragma once
// Which font files draw which text: each role ("Display", "Text") has a fallback chain, and a
// character missing from one font is taken from the next. Files are looked for in the resources'
// fonts folder first (where the build copies them), then in the system's font folders; the last
// resort is DejaVu Sans.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class FontRegistry {
public:
    /// The existing files of a role's chain, in fallback order; an unknown role uses "Text". Empty
    /// (logged once) when not one file of the chain exists.
    static std::vector<std::filesystem::path> Chain(std::string_view role);
    /// Replaces a role's chain by file names (looked up as above) or absolute paths.
    static void SetChain(std::string role, std::vector<std::string> files);
    /// Back to the shipped chains.
    static void ResetChains();
    /// Folders searched for a file name, in order.
    static std::vector<std::filesystem::path> SearchFolders();
};

} // namespace Cordelo::Core
