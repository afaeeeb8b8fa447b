// Scenario files of jellomix-sim: a scenario or a one-line error that starts with the file's name.
#include "FuzzSupport.h"

#include "Scenario.h"

using namespace Cordelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const auto read = Game::Common::ReadScenario("fuzz.scenario.json", Fuzz::Text(data, size));
    if (!read && (read.error.rfind("fuzz.scenario.json: ", 0) != 0 || read.error.find('\n') != std::string::npos)) {
        Fuzz::Fault("not a one-line error naming the file: " + read.error);
    }
    if (read) {
        for (const auto& action : read.scenario->actions) {
            if (action.kind == Game::Common::ScenarioAction::Kind::Swap && action.from == action.to) {
                Fuzz::Fault("a swap of a cell with itself was read");
            }
        }
    }
    return 0;
}
