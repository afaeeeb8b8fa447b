/*
 * Logs level starts, wins and fails with their local time, and sums such records up into per-level
 * rates. StartLocalAnalytics creates the recorder and registers it with AnalyticsManager, which
 * gets a plain pointer while the static holder here keeps ownership. The kind strings written by
 * the Report methods are the ones ComputeFunnel matches, so they must change together.
 */
#include "progression/LocalAnalytics.h"

#include "engine/WallClock.h"

#include <cstdio>
#include <map>

namespace Cordelo::Game::Common {

namespace {

std::unique_ptr<LocalAnalytics>& Installed()
{
    static std::unique_ptr<LocalAnalytics> analytics;
    return analytics;
}

std::string LocalTimeText()
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    Core::WallClock::Now().ToCivil(year, month, day, hour, minute, second);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

} // namespace

std::string AnalyticsLogPath(const std::string& dataDir) { return dataDir + "/analytics.db"; }

LocalAnalytics::LocalAnalytics(std::string path) : log(std::move(path)) {}

void LocalAnalytics::ReportLevelStart(std::int32_t id) { Write("start", id, 0); }
void LocalAnalytics::ReportLevelComplete(std::int32_t id, std::int32_t score) { Write("complete", id, score); }
void LocalAnalytics::ReportLevelFail(std::int32_t id, std::int32_t score) { Write("fail", id, score); }

void LocalAnalytics::Write(const char* kind, std::int32_t id, std::int32_t score)
{
    log.Append({LocalTimeText(), kind, id, score});
}

LocalAnalytics& StartLocalAnalytics(const std::string& dataDir)
{
    Installed() = std::make_unique<LocalAnalytics>(AnalyticsLogPath(dataDir));
    AnalyticsManager::SetInstance(Installed().get());
    return *Installed();
}

void StopLocalAnalytics()
{
    // Unregistered before the reset, so the manager is not left pointing at a destroyed recorder.
    AnalyticsManager::SetInstance(nullptr);
    Installed().reset();
}

std::vector<LevelFunnel> ComputeFunnel(const std::vector<Core::EventRecord>& events)
{
    struct Sums {
        LevelFunnel row;
        double scoreSum = 0.0;
    };
    // Ordered by level id, which gives the returned rows their ascending order.
    std::map<std::int32_t, Sums> levels;
    for (const Core::EventRecord& event : events) {
        const bool start = event.kind == "start";
        const bool win = event.kind == "complete";
        const bool fail = event.kind == "fail";
        // Skipped before the map lookup below, which would otherwise create an empty row for the
        // level.
        if (!start && !win && !fail) {
            continue;
        }
        Sums& sums = levels[event.level];
        sums.row.level = event.level;
        sums.row.starts += start ? 1 : 0;
        sums.row.wins += win ? 1 : 0;
        sums.row.fails += fail ? 1 : 0;
        sums.scoreSum += start ? 0.0 : double(event.score);
    }
    std::vector<LevelFunnel> rows;
    for (auto& [level, sums] : levels) {
        // Starts without an end do not count here: 5 starts, 3 wins and 1 fail give 4 ended and a
        // win rate of 0.75. With none ended, the division is skipped and both figures keep their
        // defaults.
        const int ended = sums.row.wins + sums.row.fails;
        if (ended > 0) {
            sums.row.winRate = double(sums.row.wins) / ended;
            sums.row.meanScore = sums.scoreSum / ended;
        }
        rows.push_back(sums.row);
    }
    return rows;
}

} // namespace Cordelo::Game::Common
