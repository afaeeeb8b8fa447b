#pragma once
// The game's words for the analytics service: level progression events. Until a service is
// installed the calls do nothing.

#include <cstdint>

namespace Cordelo::Game::Common {

/// The analytics facade. The base class does nothing; the real service derives from it.
class AnalyticsManager {
public:
    /// The facade in use; never null (a do-nothing one until another is installed).
    static AnalyticsManager* instance;
    /// Installs a facade (not owned; it must outlive its use); null goes back to the do-nothing one.
    static void SetInstance(AnalyticsManager* manager);

    virtual ~AnalyticsManager() = default;

    /// A level was started.
    virtual void ReportLevelStart(std::int32_t id) { (void)id; }
    /// A level was won with this score.
    virtual void ReportLevelComplete(std::int32_t id, std::int32_t score) { (void)id, (void)score; }
    /// A level was lost with this score.
    virtual void ReportLevelFail(std::int32_t id, std::int32_t score) { (void)id, (void)score; }
};

} // namespace Cordelo::Game::Common
