#pragma once
// The one reset of every process-wide object the game keeps, for tests and tools that run many
// games or scenes in one process: each starts from the state a fresh process has.

#include "engine/Platform.h"

namespace Cordelo::Game {

/// Headless devices of this screen size, an empty in-memory progress store, no resource overlays,
/// a fresh UI system, the random generator seeded with 1, the real wall clock, no registered
/// scenes, an empty translation table, no pending update offer, no installed service (analytics,
/// ads, notifications, platform services) and no level session, no armed booster, and a losing
/// streak of 0.
/// Callers seed the generator, fix the clock and register what they need after it.
void ResetProcessState(Core::ScreenSize screen = {1080, 1920});

} // namespace Cordelo::Game
