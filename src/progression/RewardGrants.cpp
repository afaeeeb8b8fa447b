/*
 * Each payout's quantity becomes a whole, non-negative amount, and its type then selects the
 * coins, the booster counts or the lives as the place to credit. Payouts are independent: one that
 * cannot be credited is logged and the loop goes on. The store is saved once, after the last
 * payout.
 */
#include "progression/RewardGrants.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "progression/PuzzleMatchManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Cordelo::Game::Common {

namespace {

std::int32_t WholeAmount(double quantity)
{
    // NaN and infinities fail the finite test, so they count as nothing, as do zero and negative
    // quantities.
    if (!std::isfinite(quantity) || quantity <= 0.0) {
        return 0;
    }
    // The limit is tested before the cast, because converting an out-of-range double to an integer
    // is undefined. So 2.9 gives 2, and 3000000000.0 gives 2147483647.
    return quantity >= double(std::numeric_limits<std::int32_t>::max()) ? std::numeric_limits<std::int32_t>::max()
                                                                        : std::int32_t(std::trunc(quantity));
}

void Skip(const RewardPayout& payout, const char* why)
{
    Core::Log::Warning("Rewards: payout of type " + std::to_string(payout.type) + " \"" + payout.subtype + "\" skipped: " + why);
}

} // namespace

void GrantPayouts(const std::vector<RewardPayout>& payouts)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    for (const RewardPayout& payout : payouts) {
        const std::int32_t amount = WholeAmount(payout.quantity);
        switch (payout.type) {
        case RewardPayout::Currency:
            // Unlike booster names, this comparison is exact: "Coins" would be skipped.
            if (payout.subtype != "coins") {
                Skip(payout, "no such currency");
            } else if (manager && manager->coinsSystem) {
                manager->coinsSystem->BuyCoins(amount);
            } else {
                // Without the manager (a tool) the balance is still the store's.
                CoinsSystem().BuyCoins(amount);
            }
            break;
        case RewardPayout::Item:
            if (const std::optional<BoosterType> booster = BoosterFromName(payout.subtype)) {
                // Added in 64 bits so the sum cannot wrap: 2147483640 held plus 10 is stored as
                // 2147483647.
                const long long total = (long long)ReadBoosterCount(store, *booster) + amount;
                WriteBoosterCount(store, *booster, std::int32_t(std::min<long long>(total, std::numeric_limits<std::int32_t>::max())));
            } else {
                Skip(payout, "names no booster");
            }
            break;
        case RewardPayout::Resource:
            if (payout.subtype != "lives") {
                Skip(payout, "no such resource");
            } else if (manager && manager->livesSystem) {
                manager->livesSystem->AddLife(amount);
            } else {
                // Lives have no fallback like the coins' one, so without a running lives system
                // the payout is dropped.
                Skip(payout, "no lives system runs");
            }
            break;
        default:
            Skip(payout, "no such type");
            break;
        }
    }
    store.Save();
}

} // namespace Cordelo::Game::Common
