#pragma once
// Resources: everything under the resources folder, addressed by a path without extension
// ("Levels/12", "game_configuration", "Popups/WinPopup").

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class Resources {
public:
    /// Folder that holds the resources. Defaults to the first of: $JELLOMIX_RESOURCES, "resources"
    /// beside the executable, "../share/jellomix" from the executable's folder (an installed game),
    /// the source tree's resources folder (none in a package build: "resources" in the working folder).
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    /// The file a resource path names: the exact path if it is a file, else the path with one of the
    /// known extensions (.json, .txt, .csv, .svg, .png, .ogg, .wav, .ttf). Paths that climb out of
    /// the root ("..", absolute) resolve to nothing.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    static bool Exists(std::string_view path);

    /// The text of a resource, or nothing (logged) when it is missing or unreadable.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);

    /// Paths (without extension, '/'-separated, sorted) of every text resource under a folder path.
    static std::vector<std::string> ListText(std::string_view folder);
    /// Names (the file names without extension, sorted, each once) of the files directly in a
    /// folder path whose extension is one of `extensions` (".ogg"); hidden files are left out. A
    /// folder that is missing or cannot be read lists nothing (logged).
    static std::vector<std::string> ListNames(std::string_view folder, const std::vector<std::string_view>& extensions);

    /// In-memory text that takes the place of a file at that path; tests and tools use it to run
    /// inline levels and configurations through the real loaders.
    static void SetOverlay(std::string_view path, std::string text);
    static void ClearOverlays();

    /// Whether files are still on their way (the browser fetches most of them after its first
    /// frame). Meanwhile a scene change waits for them, a bounded while, and a text that no font
    /// of its chain can draw yet is left out instead of drawn as empty boxes.
    static void SetFilesArriving(bool arriving);
    static bool FilesArriving();
};

} // namespace Cordelo::Core
