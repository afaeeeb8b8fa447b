#pragma once
// What every fuzz target shares: a headless game with the project's resources, a quiet log, and
// the failure that a fuzzer reports as a crash.

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Cordelo::Fuzz {

/// Once per process: headless devices, resources from the source tree (or $JELLOMIX_RESOURCES),
/// and no log output, which would cost more than the reading itself.
inline void SetUpOnce()
{
    static const bool ready = [] {
        Core::Platform::ResetToHeadless();
        if (const char* root = std::getenv("JELLOMIX_RESOURCES"); root == nullptr || *root == '\0') {
            Core::Resources::SetRoot(JELLOMIX_SOURCE_RESOURCES);
        }
        Core::Log::SetStderrEnabled(false);
        Core::Log::SetMinimumLevel(Core::LogLevel::Error);
        return true;
    }();
    (void)ready;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// A broken promise of the code under test: printed and aborted, so the fuzzer keeps the input.
[[noreturn]] inline void Fault(const std::string& message)
{
    std::fprintf(stderr, "fuzz fault: %s\n", message.c_str());
    std::abort();
}

} // namespace Cordelo::Fuzz
