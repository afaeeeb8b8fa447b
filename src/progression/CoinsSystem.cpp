/*
 * Holds no balance itself: each read goes to the preference store, and both ways of changing it
 * end in Store, which writes first and then tells the listeners. A listener that reads Balance
 * therefore sees the new value.
 */
#include "progression/CoinsSystem.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <limits>
#include <string>

namespace Cordelo::Game::Common {

std::int32_t CoinsSystem::Balance() const
{
    return ReadCoins(Core::PreferenceStore::Instance());
}

// A negative price is never affordable; without that check any balance would cover it.
bool CoinsSystem::CanAfford(std::int32_t price) const { return price >= 0 && Balance() >= price; }

void CoinsSystem::BuyCoins(std::int32_t amount)
{
    if (amount < 0) {
        Core::Log::Error("Coins: refused to add a negative amount (" + std::to_string(amount) + ")");
        return;
    }
    // Added in 64 bits so the sum cannot overflow: 2147483640 plus 100 gives 2147483740, which is
    // stored as 2147483647.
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
    // Spending 50 from a balance of 30 stores 0, not -20.
    Store(balance > amount ? balance - amount : 0);
}

Core::ListenerId CoinsSystem::Subscribe(Callback callback) { return onCoinsUpdated.Add(std::move(callback)); }

void CoinsSystem::Unsubscribe(Core::ListenerId listener) { onCoinsUpdated.Remove(listener); }

void CoinsSystem::Store(std::int32_t balance)
{
    WriteCoins(Core::PreferenceStore::Instance(), balance);
    onCoinsUpdated.Raise(balance);
}

} // namespace Cordelo::Game::Common
