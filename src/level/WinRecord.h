#pragma once
// What a won level leaves in the progress store: its stars, its best score and the next level
// unlocked. Stored before the win popup opens, so a popup that fails to open loses nothing won.

namespace Cordelo::Game::Scenes {

/// What a win stores: the stars the popup shows and whether the best score rose.
struct WinResult {
    int stars = 0;
    int storedStars = 0;
    int bestScore = 0;
};

/// Stores a win of `levelId` with `score` against the level's star thresholds: stars are raised,
/// never lowered, and the best score only rises. Saves the store. Returns what the popup shows.
WinResult StoreWin(int levelId, int score, int score1, int score2, int score3);

/// The won level was the furthest one reached: the next one is unlocked and the store saved.
/// Returns whether it was (the map then walks the avatar on).
bool UnlockNextLevel(int wonLevelId);

} // namespace Cordelo::Game::Scenes
