// Popup templates: a template, or one logged line that names the file and the fault; never an
// exception.
#include "FuzzSupport.h"

#include "presentation/PopupTemplate.h"

using namespace Cordelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    Core::ScopedLogCapture log;
    const auto parsed = Core::PopupTemplate::Parse("Popups/FuzzPopup", Fuzz::Text(data, size));
    if (!parsed && log.Lines().size() != 1) {
        Fuzz::Fault("a refused template logged " + std::to_string(log.Lines().size()) + " lines");
    }
    for (const auto& line : log.Lines()) {
        if (line.text.rfind("Popups/FuzzPopup: ", 0) != 0 || line.text.find_first_of("\n\r") != std::string::npos) {
            Fuzz::Fault("not a one-line error naming the file: " + line.text);
        }
    }
    return 0;
}
