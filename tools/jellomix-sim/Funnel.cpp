/*
 * Reads the event log of one data folder, computes per-level figures from it and prints them to
 * stdout as a fixed-width table or as an indented JSON document. The log is read in full before
 * anything is printed, so a read failure leaves stdout empty and returns 1. Both formats draw on
 * the same rows, and both have to cope with a win rate or mean score that has no value.
 */
#include "Funnel.h"

#include "engine/EventLog.h"
#include "progression/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

namespace Cordelo::Tools {

int RunFunnel(const std::string& dataDir, bool table)
{
    const std::string path = Game::Common::AnalyticsLogPath(dataDir);
    std::string fault;
    const auto events = Core::EventLog::ReadFile(path, fault);
    if (!events) {
        std::cerr << "jellomix-sim: " << path << ": " << fault << "\n";
        return 1;
    }
    const std::vector<Game::Common::LevelFunnel> rows = Game::Common::ComputeFunnel(*events);
    if (table) {
        std::printf("%6s %7s %6s %6s %9s %11s\n", "level", "starts", "wins", "fails", "win rate", "mean score");
        for (const auto& row : rows) {
            // The dash stays when the optional is empty; a win rate of 0.425 prints as 42.5%.
            char rate[16] = "-";
            char score[24] = "-";
            if (row.winRate) {
                std::snprintf(rate, sizeof rate, "%.1f%%", *row.winRate * 100.0);
            }
            if (row.meanScore) {
                std::snprintf(score, sizeof score, "%.0f", *row.meanScore);
            }
            std::printf("%6d %7d %6d %6d %9s %11s\n", row.level, row.starts, row.wins, row.fails, rate, score);
        }
        return 0;
    }
    nlohmann::json levels = nlohmann::json::array();
    for (const auto& row : rows) {
        // An absent figure is written as JSON null, so its key is still present in the row.
        levels.push_back({{"level", row.level},
                          {"starts", row.starts},
                          {"wins", row.wins},
                          {"fails", row.fails},
                          {"winRate", row.winRate ? nlohmann::json(*row.winRate) : nlohmann::json()},
                          {"meanScore", row.meanScore ? nlohmann::json(*row.meanScore) : nlohmann::json()}});
    }
    const nlohmann::json document = {{"log", path}, {"events", events->size()}, {"levels", levels}};
    std::cout << document.dump(2) << "\n";
    return 0;
}

} // namespace Cordelo::Tools
