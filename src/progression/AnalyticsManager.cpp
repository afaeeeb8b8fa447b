/*
 * Keeps a do-nothing object behind the instance pointer, so callers can report events without a
 * null check.
 */
#include "progression/AnalyticsManager.h"

namespace Cordelo::Game::Common {

namespace {
AnalyticsManager silentAnalytics;
} // namespace

AnalyticsManager* AnalyticsManager::instance = &silentAnalytics;

void AnalyticsManager::SetInstance(AnalyticsManager* manager)
{
    instance = manager ? manager : &silentAnalytics;
}

} // namespace Cordelo::Game::Common
