// Popup templates: a template or a logged refusal, never an exception.
#include "FuzzSupport.h"

#include "presentation/Popup.h"

using namespace Cordelo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const auto parsed = Core::PopupTemplate::Parse("Popups/FuzzPopup", Fuzz::Text(data, size));
    if (parsed) {
        for (const auto& widget : parsed->widgets) {
            if (!widget.parent.empty() && widget.parent == widget.name) {
                Fuzz::Fault("a widget is its own parent: " + widget.name);
            }
        }
    }
    return 0;
}
