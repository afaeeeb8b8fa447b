#pragma once
// Loading the game's JSON data records from resources.

#include "data/JsonSerializer.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <string>
#include <string_view>

namespace Cordelo::Core {

class FileUtils {
public:
    /// True when a resource exists at the path (no extension: "Levels/12").
    static bool FileExists(std::string_view path) { return Resources::Exists(path); }

    /// Loads the text resource at `path` and reads it into a fresh T (Level or
    /// GameConfiguration). A missing resource or any fault in the file gives an empty value and
    /// one logged error line naming the path and the fault; never a partly filled record.
    template <typename T>
    static Game::Common::JsonResult<T> LoadJsonFile(const Game::Common::JsonSerializer& serializer, std::string_view path) {
        Game::Common::JsonResult<T> result;
        const auto text = Resources::LoadText(path);
        if (!text) {
            result.error = std::string(path) + ": the resource is missing or unreadable";
            Log::Error(result.error);
            return result;
        }
        result = serializer.Read<T>(path, *text);
        if (!result) {
            Log::Error(result.error);
        }
        return result;
    }

    /// Same, with a fresh serializer.
    template <typename T>
    static Game::Common::JsonResult<T> LoadJsonFile(std::string_view path) {
        return LoadJsonFile<T>(Game::Common::JsonSerializer{}, path);
    }
};

} // namespace Cordelo::Core
