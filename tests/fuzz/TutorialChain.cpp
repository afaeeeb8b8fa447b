// Tutorial chains: a chain or a one-line located error, never an exception.
#include "FuzzSupport.h"

#include "data/JsonSerializer.h"

using namespace Cordelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const auto read = Game::Common::JsonSerializer{}.ReadTutorialChain("Tutorials/1", Fuzz::Text(data, size));
    if (!read && (read.error.rfind("Tutorials/1: ", 0) != 0 || read.error.find_first_of("\n\r") != std::string::npos)) {
        Fuzz::Fault("not a one-line located error: " + read.error);
    }
    return 0;
}
