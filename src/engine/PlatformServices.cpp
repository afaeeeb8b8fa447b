/*
 * Keeps one process-wide services object and implements the recording version, which is what
 * callers get until something else is installed. Instance and Install share a single slot. In the
 * recording version, opening an address is decided by its scheme, sharing falls back to copying,
 * and both leave their results in public lists.
 */
#include "engine/PlatformServices.h"

#include "engine/Log.h"

#include <algorithm>
#include <cctype>

namespace Cordelo::Core {

namespace {
std::unique_ptr<PlatformServices>& Installed()
{
    static std::unique_ptr<PlatformServices> services = std::make_unique<RecordingPlatformServices>();
    return services;
}
} // namespace

PlatformServices& PlatformServices::Instance() { return *Installed(); }

void PlatformServices::Install(std::unique_ptr<PlatformServices> services)
{
    // The previous services are destroyed here, so a reference taken earlier from Instance must
    // not be used afterwards.
    Installed() = services ? std::move(services) : std::make_unique<RecordingPlatformServices>();
}

std::string AddressScheme(std::string_view address)
{
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) {
        return {};
    }
    std::string scheme;
    for (const char character : address.substr(0, colon)) {
        const auto byte = static_cast<unsigned char>(character);
        if (!std::isalnum(byte) && character != '+' && character != '-' && character != '.') {
            return {};
        }
        scheme.push_back(char(std::tolower(byte)));
    }
    return scheme;
}

bool RecordingPlatformServices::OpenAddress(std::string_view address)
{
    const std::string scheme = AddressScheme(address);
    if (std::find(handledSchemes.begin(), handledSchemes.end(), scheme) == handledSchemes.end()) {
        refused.emplace_back(address);
        return false;
    }
    opened.emplace_back(address);
    return true;
}

ShareOutcome RecordingPlatformServices::ShareText(std::string_view title, std::string_view text)
{
    ShareOutcome outcome = ShareOutcome::Failed;
    if (hasShareSheet) {
        outcome = ShareOutcome::Sheet;
    } else if (CopyText(text)) {
        outcome = ShareOutcome::Clipboard;
    } else {
        Log::Warning("Share: no share sheet and no clipboard; nothing was shared");
    }
    // Failed attempts are recorded too, with their outcome.
    shared.push_back({std::string(title), std::string(text), outcome});
    return outcome;
}

bool RecordingPlatformServices::CopyText(std::string_view text)
{
    if (!hasClipboard) {
        return false;
    }
    copied.emplace_back(text);
    return true;
}

} // namespace Cordelo::Core
