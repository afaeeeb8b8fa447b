// The game configuration: a configuration or a one-line located error, never an exception.
#include "FuzzSupport.h"

#include "data/JsonSerializer.h"

using namespace Cordelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const auto read = Game::Common::JsonSerializer{}.ReadGameConfiguration("game_configuration", Fuzz::Text(data, size));
    if (!read && (read.error.rfind("game_configuration: ", 0) != 0 || read.error.find('\n') != std::string::npos)) {
        Fuzz::Fault("not a one-line located error: " + read.error);
    }
    if (read) {
        // What the game asks of a configuration at once: the scores and the zoom for a screen.
        const auto& configuration = *read.value;
        (void)configuration.GetZoomLevel(1080, 1920);
        (void)configuration.GetCanvasScalingMatch(1920, 1080);
        for (int count = 1; count <= 7; ++count) {
            for (int shape = 0; shape < 4; ++shape) {
                (void)configuration.GetTileScore(std::nullopt, count, Game::Common::MatchType(shape), count % 2 == 0);
            }
        }
        for (int element = 0; element <= 5; ++element) {
            (void)configuration.GetElementScore(Game::Common::ElementType(element));
        }
    }
    return 0;
}
