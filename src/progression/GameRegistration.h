#pragma once
// Every scene and popup class of the game, registered by name in one place, so the desktop and
// the browser entry points start the same game.

namespace Cordelo::Game {

/// Registers "HomeScene", "LevelScene" and "GameScene" with their popups; once at start-up.
void RegisterGameScenesAndPopups();

} // namespace Cordelo::Game
