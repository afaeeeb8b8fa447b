#pragma once
// Helpers for tests of the game data: fixture files, resource overlays and a fixed clock.

#include "engine/Resources.h"
#include "engine/WallClock.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Cordelo::Testing {

/// The text of a file under tests/fixtures; throws when it is missing so the test fails loudly.
inline std::string ReadFixture(const std::string& relativePath) {
    const std::string path = std::string(JELLOMIX_TEST_FIXTURES) + "/" + relativePath;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("missing test fixture " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Puts text at a resource path for the life of the object.
class ScopedOverlay {
public:
    ScopedOverlay(const std::string& path, std::string text) { Core::Resources::SetOverlay(path, std::move(text)); }
    ~ScopedOverlay() { Core::Resources::ClearOverlays(); }
    ScopedOverlay(const ScopedOverlay&) = delete;
    ScopedOverlay& operator=(const ScopedOverlay&) = delete;
};

/// Fixes the wall clock (and optionally the culture) for the life of the object.
class ScopedClock {
public:
    ScopedClock(Core::DateTime now, std::int64_t utcOffsetSeconds, const std::string& culture = "en-US")
        : previousCulture(Core::WallClock::CultureName()) {
        Core::WallClock::SetFixed(now, utcOffsetSeconds);
        Core::WallClock::SetCultureName(culture);
    }
    ~ScopedClock() {
        Core::WallClock::SetFixed(std::nullopt);
        Core::WallClock::SetCultureName(previousCulture);
    }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    std::string previousCulture;
};

} // namespace Cordelo::Testing
