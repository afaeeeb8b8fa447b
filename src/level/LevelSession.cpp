/*
 * Keeps a level playable when no run has installed a session. The base class's own methods are the
 * fallback: lives and coins go through the preference store, and the other calls give a fixed
 * answer or do nothing. Current() chooses between the file-local object and the installed pointer
 * at each call, so a session installed later is used from the next Current() on.
 */
#include "level/LevelSession.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <algorithm>

namespace Cordelo::Game::Common {

namespace {

LevelSession standalone;
LevelSession* installed = nullptr;

} // namespace

LevelSession& LevelSession::Current() { return installed ? *installed : standalone; }

void LevelSession::Install(LevelSession* session) { installed = session; }

void LevelSession::StartRun() {}

std::int32_t LevelSession::SelectedLevel() const { return PreferenceKeys::FirstLevel; }

void LevelSession::SelectLevel(std::int32_t) {}

void LevelSession::SetUnlockedNextLevel(bool) {}

std::int32_t LevelSession::Lives() const { return ReadLives(Core::PreferenceStore::Instance()); }

void LevelSession::TakeLife()
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    WriteLives(store, std::max(ReadLives(store) - 1, 0));
    store.Save();
}

std::string LevelSession::BuyLivesPopupPath() const { return "Popups/BuyLivesPopup"; }

std::int32_t LevelSession::Coins() const
{
    return ReadCoins(Core::PreferenceStore::Instance());
}

bool LevelSession::SpendCoins(std::int32_t price)
{
    const std::int32_t balance = Coins();
    // A negative price is refused because subtracting it would add coins. A price equal to the
    // balance passes and leaves 0.
    if (price < 0 || balance < price) {
        return false;
    }
    WriteCoins(Core::PreferenceStore::Instance(), balance - price);
    return true;
}

std::string LevelSession::ShareTitle() const { return {}; }

std::string LevelSession::ShareLink() const { return {}; }

void LevelSession::ReportLevelStart(std::int32_t) {}

void LevelSession::ReportLevelComplete(std::int32_t, std::int32_t) {}

void LevelSession::ReportLevelFail(std::int32_t, std::int32_t) {}

bool LevelSession::IsVideoAdReady() const { return false; }

void LevelSession::ShowVideoAd(std::function<void()>) {}

} // namespace Cordelo::Game::Common
