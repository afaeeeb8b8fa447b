#pragma once
// A fresh world for each progression test: headless devices, an in-memory store, a fixed wall
// clock, a known configuration (5 lives, 1200 s per life, refill 120 coins, 300 coins to start),
// a recording notification facade and a game loop on virtual time.

#include "app/ProcessReset.h"
#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "presentation/LocalizationManager.h"
#include "progression/NotificationManager.h"
#include "progression/PuzzleMatchManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Cordelo::Testing {

/// Remembers every notification the game schedules.
class RecordingNotifications final : public Game::Common::NotificationManager {
public:
    struct Scheduled {
        std::string title;
        std::string text;
        Core::DateTime deliveryTime;
        std::string tag;
    };
    void ScheduleNotification(std::string_view title, std::string_view text, Core::DateTime deliveryTime,
                              std::string_view tag) override
    {
        scheduled.push_back({std::string(title), std::string(text), deliveryTime, std::string(tag)});
    }
    std::vector<Scheduled> scheduled;
};

class ProgressionTest : public ::testing::Test {
protected:
    static constexpr int MaxLives = 5;
    static constexpr int TimeToNextLife = 1200;
    static constexpr int RefillCost = 120;
    static constexpr int InitialCoins = 300;

    void SetUp() override
    {
        Game::ResetProcessState({1080, 1920});
        Core::Resources::SetOverlay(Game::Common::GameConfigurationPath,
                                    R"({"maxLives": 5, "timeToNextLife": 1200, "livesRefillCost": 120, "initialCoins": 300})");
        Localization::LocalizationManager::Instance().Initialize(
            "Localization", "enUS", Localization::LocalizationManager::GameLanguages(), Localization::SystemLanguage::English);
        start = *Core::DateTime::FromCivil(2026, 3, 14, 12, 0, 0);
        Core::WallClock::SetFixed(start);
        Game::Common::NotificationManager::SetInstance(&notifications);
        loop = std::make_unique<Core::GameLoop>();
    }

    void TearDown() override
    {
        loop.reset();
        Game::ResetProcessState();
    }

    Core::PreferenceStore& Store() { return Core::PreferenceStore::Instance(); }

    /// The manager of this test's loop, created and started.
    Game::Common::PuzzleMatchManager& Manager() { return Game::Common::PuzzleMatchManager::Create(*loop); }
    Game::Common::LivesSystem& Lives() { return *Manager().livesSystem; }
    Game::Common::CoinsSystem& Coins() { return *Manager().coinsSystem; }

    /// Stores lives and the next life's moment `secondsFromNow` away, as a previous run left them.
    void StoreLives(int lives, double secondsFromNow)
    {
        Store().SetInt(Game::Common::PreferenceKeys::NumLives, lives);
        Game::Common::WriteNextLifeTime(Store(), Core::WallClock::Now().AddSeconds(secondsFromNow));
    }

    /// Seconds from now to the stored moment of the next life; a large negative number when absent.
    double StoredSecondsToNextLife()
    {
        const auto next = Game::Common::ReadNextLifeTime(Store());
        return next ? next->SecondsSince(Core::WallClock::Now()) : -1e18;
    }

    /// Lets `seconds` whole seconds pass on both clocks, one second at a time, as a running game does.
    void Play(int seconds)
    {
        for (int second = 0; second < seconds; ++second) {
            Core::WallClock::Advance(1.0);
            loop->AdvanceBy(1.0);
        }
    }

    Core::DateTime start;
    RecordingNotifications notifications;
    std::unique_ptr<Core::GameLoop> loop;
};

} // namespace Cordelo::Testing
