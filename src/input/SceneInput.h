#pragma once
// Gives the game scene its controller and keyboard nodes: the board's action adapter, the
// navigation actions' adapter and the navigation manager, whose back (no popup open) pauses.

namespace Cordelo::Game::Actions {

/// Wraps the factory registered as "GameScene" (call after the scene and the tutorial have
/// registered theirs) so every game scene it builds has its input nodes.
void RegisterGameSceneInput();

} // namespace Cordelo::Game::Actions
