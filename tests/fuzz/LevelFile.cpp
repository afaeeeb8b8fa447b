// Level files: whatever the text, the reader gives a level or a one-line located error, and a
// level it gives is one the board can be built from.
#include "FuzzSupport.h"

#include "data/JsonSerializer.h"

using namespace Cordelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const auto read = Game::Common::JsonSerializer{}.ReadLevel("Levels/1", Fuzz::Text(data, size));
    if (!read) {
        if (read.error.rfind("Levels/1: ", 0) != 0 || read.error.find('\n') != std::string::npos) {
            Fuzz::Fault("not a one-line located error: " + read.error);
        }
        return 0;
    }
    const Game::Common::Level& level = *read.value;
    const auto cells = static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height);
    if (level.width < 1 || level.height < 1 || level.tiles.size() != cells || level.elements.size() != cells) {
        Fuzz::Fault("a level was read whose lists do not fit its size");
    }
    for (const auto& option : level.availableCandies) {
        if (!(option.weight > 0.0)) {
            Fuzz::Fault("a colour weight of 0 or below was read");
        }
    }
    return 0;
}
