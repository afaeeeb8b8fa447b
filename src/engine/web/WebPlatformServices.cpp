/*
 * Hands addresses and texts to the page's JavaScript as null-terminated copies and turns its
 * integer answers into results, logging refused addresses and failed opens or shares.
 */
#ifdef __EMSCRIPTEN__

#include "engine/web/WebPlatformServices.h"

#include "engine/Log.h"

#include <string>

// The page side, in WebPlatform.js.
extern "C" {
// C linkage keeps these names unmangled, so they match the functions on the JavaScript side.
int JellomixWebOpenAddress(const char* address);
int JellomixWebShareText(const char* title, const char* text);
int JellomixWebCopyText(const char* text);
}

namespace Cordelo::Core::Web {

bool WebPlatformServices::OpenAddress(std::string_view address)
{
    const std::string scheme = AddressScheme(address);
    // The comparison is exact, and a refused address never reaches the page.
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Log::Info("Open " + std::string(address) + ": a page cannot open \"" + scheme + ":\" addresses");
        return false;
    }
    const std::string text(address);
    if (JellomixWebOpenAddress(text.c_str()) == 0) {
        Log::Warning("Open " + text + ": the browser opened no tab (a pop-up blocker?)");
        return false;
    }
    return true;
}

ShareOutcome WebPlatformServices::ShareText(std::string_view title, std::string_view text)
{
    const std::string titleText(title);
    const std::string shared(text);
    // Here 0 is a success, the share sheet, unlike in the other two calls, where it means failure.
    // Any value but 0 and 1 counts as failed.
    switch (JellomixWebShareText(titleText.c_str(), shared.c_str())) {
    case 0:
        return ShareOutcome::Sheet;
    case 1:
        return ShareOutcome::Clipboard;
    default:
        Log::Warning("Share: the page has neither a share sheet nor a clipboard");
        return ShareOutcome::Failed;
    }
}

bool WebPlatformServices::CopyText(std::string_view text)
{
    const std::string copy(text);
    return JellomixWebCopyText(copy.c_str()) != 0;
}

} // namespace Cordelo::Core::Web

#endif
