#pragma once
// The run's side of level play: the session services a level receives (LevelSession), answered
// by the application manager, its lives and coins, and the analytics and advertising facades.

#include "level/LevelSession.h"

namespace Cordelo::Game::Common {

/// Forwards to PuzzleMatchManager::instance while there is one (else the standalone behaviour)
/// and to the service facades.
class RunSession final : public LevelSession {
public:
    /// Installs the one run session as LevelSession::Current(); the composition root calls it.
    static void Install();

    /// Creates the application manager when there is none, as the scenes' Loader does.
    void StartRun() override;
    std::int32_t SelectedLevel() const override;
    void SelectLevel(std::int32_t level) override;
    void SetUnlockedNextLevel(bool unlocked) override;
    void TakeLife() override;
    std::string BuyLivesPopupPath() const override;
    bool SpendCoins(std::int32_t price) override;
    std::string ShareTitle() const override;
    std::string ShareLink() const override;
    void ReportLevelStart(std::int32_t id) override;
    void ReportLevelComplete(std::int32_t id, std::int32_t score) override;
    void ReportLevelFail(std::int32_t id, std::int32_t score) override;
    bool IsVideoAdReady() const override;
    void ShowVideoAd(std::function<void()> onCompleted) override;
};

} // namespace Cordelo::Game::Common
