/*
 * Writes a won level's stars, score and unlock into the shared preference store: StoreWin keeps
 * the better of the old and new values, and UnlockNextLevel moves progress on only from the level
 * the store names as next.
 */
#include "level/WinRecord.h"

#include "board/EndOfLevel.h"
#include "data/PreferenceKeys.h"
#include "engine/PreferenceStore.h"

#include <algorithm>
#include <string>

namespace Cordelo::Game::Scenes {

using Core::PreferenceStore;
namespace Keys = Common::PreferenceKeys;

WinResult StoreWin(int levelId, int score, int score1, int score2, int score3)
{
    PreferenceStore& store = PreferenceStore::Instance();
    WinResult result;
    result.stars = Common::StarsForScore(score, score1, score2, score3);
    // Read before the write below, because storedStars needs the earlier result: with 3 stored and
    // 1 won now, stars is 1 and storedStars stays 3.
    const int previous = Common::ReadLevelStars(store, levelId);
    // Stars only ever rise: a weaker win keeps the better result stored before it.
    if (result.stars > 0 && result.stars > previous) {
        Common::WriteLevelStars(store, levelId, result.stars);
    }
    result.storedStars = std::max(previous, result.stars);
    const int best = Common::ReadLevelScore(store, levelId);
    if (best < score) {
        Common::WriteLevelScore(store, levelId, score);
    }
    result.bestScore = std::max(best, score);
    store.Save();
    return result;
}

bool UnlockNextLevel(int wonLevelId)
{
    PreferenceStore& store = PreferenceStore::Instance();
    // Equality keeps replays from moving progress: with 7 stored, winning 7 writes 8, while
    // winning 3 writes nothing and returns false.
    const bool unlocked = Common::ReadNextLevel(store) == wonLevelId;
    if (unlocked) {
        Common::WriteNextLevel(store, wonLevelId + 1);
        store.Save();
    }
    return unlocked;
}

} // namespace Cordelo::Game::Scenes
