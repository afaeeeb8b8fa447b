/*
 * Puts process-wide state back piece by piece, replacing installed instances, clearing contents or
 * assigning static values, and keeps no state of its own.
 */
#include "app/ProcessReset.h"

#include "board/Booster.h"
#include "engine/PlatformServices.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/UpdateOffer.h"
#include "engine/WallClock.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelSession.h"
#include "level/popups/LevelPopups.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/AdManager.h"
#include "progression/AnalyticsManager.h"
#include "progression/NotificationManager.h"

#include <memory>

namespace Cordelo::Game {

void ResetProcessState(Core::ScreenSize screen)
{
    Core::Platform::ResetToHeadless(screen);
    Core::PlatformServices::Install(nullptr);
    // The store in memory takes the place of any database store, so later saves do not reach a
    // progress file.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
    Core::Resources::ClearOverlays();
    Core::Ui::UiSystem::Instance().Reset();
    // A constant seed, where main() falls back to the clock, lets runs that draw in the same order
    // repeat.
    Core::Random::SetSeed(1);
    Core::WallClock::SetFixed(std::nullopt);
    Core::UpdateOffer::Clear();
    Core::SceneRegistry::Clear();
    Localization::LocalizationManager::Instance().Reset();
    Common::AnalyticsManager::SetInstance(nullptr);
    Common::AdManager::SetService(nullptr);
    Common::AdManager::Reset();
    Common::NotificationManager::SetInstance(nullptr);
    Common::LevelSession::Install(nullptr);
    // The streak is a static member, so it outlives every popup and has to be zeroed here.
    Popups::NoMovesOrTimePopup::LoseStreak = 0;
    Common::BoosterData::Clear();
}

} // namespace Cordelo::Game
