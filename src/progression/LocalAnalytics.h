#pragma once
// The analytics service of this game: level progression events written to a local event log
// (engine/EventLog) in the player's data folder, and the per-level summary the level designers
// read from it (jellomix-sim funnel DATA_DIR). Nothing leaves the machine.

#include "engine/EventLog.h"
#include "progression/AnalyticsManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {

/// The event log's file in a data folder.
std::string AnalyticsLogPath(const std::string& dataDir);

/// Writes each reported event with the wall clock's local time.
class LocalAnalytics final : public AnalyticsManager {
public:
    explicit LocalAnalytics(std::string path);
    void ReportLevelStart(std::int32_t id) override;
    void ReportLevelComplete(std::int32_t id, std::int32_t score) override;
    void ReportLevelFail(std::int32_t id, std::int32_t score) override;
    const Core::EventLog& Log() const { return log; }

private:
    void Write(const char* kind, std::int32_t id, std::int32_t score);
    Core::EventLog log;
};

/// Creates the run's LocalAnalytics on `dataDir` and installs it as AnalyticsManager::instance
/// (the app's start-up; tests and tools that never call it keep the silent facade).
LocalAnalytics& StartLocalAnalytics(const std::string& dataDir);
/// Puts the silent facade back and closes the log.
void StopLocalAnalytics();

/// One level's real games.
struct LevelFunnel {
    std::int32_t level = 0;
    int starts = 0;
    int wins = 0;
    int fails = 0;
    /// Wins among the games that ended (won or lost); empty while none ended. A started game that
    /// was left or never finished counts as a start only.
    std::optional<double> winRate;
    /// Mean score of the games that ended; empty while none ended.
    std::optional<double> meanScore;
};

/// Per level, in level order, from the events of a log; events of another kind are ignored.
std::vector<LevelFunnel> ComputeFunnel(const std::vector<Core::EventRecord>& events);

} // namespace Cordelo::Game::Common
