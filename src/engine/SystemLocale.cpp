/*
 * Looks the locale up in the environment afresh on each call.
 */
#include "engine/SystemLocale.h"

#include <cstdlib>

namespace Cordelo::Core {

std::string SystemLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            // Copied into the string, so later environment changes cannot alter it.
            return value;
        }
    }
    return {};
}

} // namespace Cordelo::Core
