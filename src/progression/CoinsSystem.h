#pragma once
// The coin balance ("num_coins"): earned from rewards, spent on lives, boosters and continuations.

#include "engine/Event.h"

#include <cstdint>
#include <functional>

namespace Cordelo::Game::Common {

/// Keeps the balance in the preference store and tells listeners every new balance. The balance
/// never goes below 0; a purchase is made only when the balance covers its price. Does not save
/// the store: the balance is persisted with the next save.
class CoinsSystem {
public:
    using Callback = std::function<void(std::int32_t balance)>;

    /// The stored balance; a negative stored value is logged and read as 0.
    std::int32_t Balance() const;
    /// Whether the balance covers `price`.
    bool CanAfford(std::int32_t price) const;

    /// Adds coins (a reward, a purchase) and tells listeners. A negative amount is a caller's
    /// fault: logged and ignored. The balance stops at the largest storable number.
    void BuyCoins(std::int32_t amount);
    /// Takes `amount` coins, never below 0, and tells listeners. Spenders check CanAfford
    /// before they hand anything out. A negative amount is logged and ignored.
    void SpendCoins(std::int32_t amount);

    /// Adds a listener without telling it anything.
    Core::ListenerId Subscribe(Callback callback);
    void Unsubscribe(Core::ListenerId listener);

    /// Told the new balance after every change.
    Core::Event<std::int32_t> onCoinsUpdated;

private:
    void Store(std::int32_t balance);
};

} // namespace Cordelo::Game::Common
