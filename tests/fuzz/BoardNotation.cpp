// The board notation of tests and scenarios: a board or a located error, and a board that is read
// prints back as text that reads as the same cells.
#include "FuzzSupport.h"

#include "board/BoardNotation.h"

using namespace Cordelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const auto parsed = Game::Common::ParseBoard(Fuzz::Text(data, size));
    if (!parsed) {
        if (parsed.error.empty()) {
            Fuzz::Fault("a board was refused without a reason");
        }
        return 0;
    }
    const std::string printed = Game::Common::PrintLevel(*parsed.level);
    const auto again = Game::Common::ParseBoard(printed);
    if (!again) {
        Fuzz::Fault("the printed board does not read back: " + again.error + "\n" + printed);
    }
    if (Game::Common::PrintLevel(*again.level) != printed) {
        Fuzz::Fault("the printed board reads back as other cells:\n" + printed);
    }
    return 0;
}
