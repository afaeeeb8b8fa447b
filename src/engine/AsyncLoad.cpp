/*
 * Reads one text resource per frame in a coroutine, handing each result over before counting it;
 * progress, when given, must outlive the routine, which writes to it across frames.
 */
#include "engine/AsyncLoad.h"

#include "engine/Resources.h"

namespace Cordelo::Core {

Routine LoadTextsAsync(std::vector<std::string> paths,
                       std::function<void(const std::string& path, std::optional<std::string> text)> onLoaded,
                       LoadProgress* progress)
{
    if (progress) {
        *progress = LoadProgress{0, paths.size(), false};
    }
    for (const std::string& path : paths) {
        std::optional<std::string> text = Resources::LoadText(path);
        if (onLoaded) {
            onLoaded(path, std::move(text));
        }
        if (progress) {
            // Missing texts count too, so loaded still reaches total.
            ++progress->loaded;
        }
        co_await NextFrame();
    }
    if (progress) {
        progress->done = true;
    }
}

} // namespace Cordelo::Core
