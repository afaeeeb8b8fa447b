#include "progression/CoinsSystem.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <limits>
#include <string>

namespace Cordelo::Game::Common {

std::int32_t CoinsSystem::Balance() const
{
    const int stored = Core::PreferenceStore::Instance().GetInt(PreferenceKeys::NumCoins);
    if (stored < 0) {
        Core::Log::Warning("Preferences: num_coins holds " + std::to_string(stored) + ", below 0; read as 0");
        return 0;
    }
    return stored;
}

bool CoinsSystem::CanAfford(std::int32_t price) const { return price >= 0 && Balance() >= price; }

void CoinsSystem::BuyCoins(std::int32_t amount)
{
    if (amount < 0) {
        Core::Log::Error("Coins: refused to add a negative amount (" + std::to_string(amount) + ")");
        return;
    }
    const std::int64_t sum = std::int64_t(Balance()) + amount;
    const std::int64_t largest = std::numeric_limits<std::int32_t>::max();
    Store(std::int32_t(sum < largest ? sum : largest));
}

void CoinsSystem::SpendCoins(std::int32_t amount)
{
    if (amount < 0) {
        Core::Log::Error("Coins: refused to spend a negative amount (" + std::to_string(amount) + ")");
        return;
    }
    const std::int32_t balance = Balance();
    Store(balance > amount ? balance - amount : 0);
}

Core::ListenerId CoinsSystem::Subscribe(Callback callback) { return onCoinsUpdated.Add(std::move(callback)); }

void CoinsSystem::Unsubscribe(Core::ListenerId listener) { onCoinsUpdated.Remove(listener); }

void CoinsSystem::Store(std::int32_t balance)
{
    Core::PreferenceStore::Instance().SetInt(PreferenceKeys::NumCoins, balance);
    onCoinsUpdated.Raise(balance);
}

} // namespace Cordelo::Game::Common
