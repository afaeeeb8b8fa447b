/*
 * Gives level code its session services by looking up PuzzleMatchManager::instance afresh on each
 * call, so this class keeps no state and follows the manager as it comes and goes. With no
 * manager, selection reads and lives fall back to the base class, share texts come back empty, and
 * the two setters do nothing. Reports and video requests go straight on to their facades.
 */
#include "progression/RunSession.h"

#include "engine/GameLoop.h"
#include "progression/AdManager.h"
#include "progression/AnalyticsManager.h"
#include "progression/LivesViewModels.h"
#include "progression/PuzzleMatchManager.h"

namespace Cordelo::Game::Common {

void RunSession::Install()
{
    // Built on the first call and kept until the program ends, so the pointer handed to
    // LevelSession stays valid; calling again installs the same object.
    static RunSession session;
    LevelSession::Install(&session);
}

void RunSession::StartRun()
{
    // An existing manager is kept as it is. Without a running loop none is created, and the other
    // methods go on using their fallbacks.
    if (!PuzzleMatchManager::instance && Core::GameLoop::Current()) {
        PuzzleMatchManager::Create(*Core::GameLoop::Current());
    }
}

std::int32_t RunSession::SelectedLevel() const
{
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->lastSelectedLevel : LevelSession::SelectedLevel();
}

void RunSession::SelectLevel(std::int32_t level)
{
    if (PuzzleMatchManager::instance) {
        PuzzleMatchManager::instance->lastSelectedLevel = level;
    }
}

void RunSession::SetUnlockedNextLevel(bool unlocked)
{
    if (PuzzleMatchManager::instance) {
        PuzzleMatchManager::instance->unlockedNextLevel = unlocked;
    }
}

void RunSession::TakeLife()
{
    if (PuzzleMatchManager::instance && PuzzleMatchManager::instance->livesSystem) {
        PuzzleMatchManager::instance->livesSystem->RemoveLife();
        // Returning here keeps the base version from running as well for the same lost life.
        return;
    }
    LevelSession::TakeLife();
}

std::string RunSession::BuyLivesPopupPath() const { return Common::BuyLivesPopupPath; }

bool RunSession::SpendCoins(std::int32_t price)
{
    CoinsSystem fallbackCoins;
    CoinsSystem& coins =
        PuzzleMatchManager::instance && PuzzleMatchManager::instance->coinsSystem ? *PuzzleMatchManager::instance->coinsSystem : fallbackCoins;
    if (!coins.CanAfford(price)) {
        return false;
    }
    coins.SpendCoins(price);
    return true;
}

std::string RunSession::ShareTitle() const
{
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->gameConfig.shortName : std::string();
}

std::string RunSession::ShareLink() const
{
    return PuzzleMatchManager::instance ? PuzzleMatchManager::instance->gameConfig.urlDownloadGooglePlay : std::string();
}

void RunSession::ReportLevelStart(std::int32_t id) { AnalyticsManager::instance->ReportLevelStart(id); }

void RunSession::ReportLevelComplete(std::int32_t id, std::int32_t score)
{
    AnalyticsManager::instance->ReportLevelComplete(id, score);
}

void RunSession::ReportLevelFail(std::int32_t id, std::int32_t score) { AnalyticsManager::instance->ReportLevelFail(id, score); }

bool RunSession::IsVideoAdReady() const { return AdManager::IsVideoAdReady(); }

void RunSession::ShowVideoAd(std::function<void()> onCompleted) { AdManager::ShowVideoAd(std::move(onCompleted)); }

} // namespace Cordelo::Game::Common
