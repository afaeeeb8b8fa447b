/*
 * Checks the coin balance through its stored value and through what listeners are told, covering
 * ordinary purchases, spending beyond the balance, and amounts or stored values out of range.
 */
#include "ProgressionTestSupport.h"

#include "engine/Log.h"

#include <limits>
#include <vector>

using namespace Cordelo;
using namespace Cordelo::Game::Common;
using Cordelo::Testing::ProgressionTest;

namespace {

using CoinsSystemTest = ProgressionTest;

// The expected values start from 300 coins: 300 + 50 = 350, then 150, then 0. The last coin is
// bought after unsubscribing, so it reaches the store but not the list.
TEST_F(CoinsSystemTest, BuyingAndSpendingChangeTheBalanceAndTellListeners)
{
    CoinsSystem& coins = Coins();
    std::vector<int> told;
    const Core::ListenerId listener = coins.Subscribe([&](std::int32_t balance) { told.push_back(balance); });
    EXPECT_TRUE(told.empty()); // subscribing tells nothing

    coins.BuyCoins(50);
    coins.SpendCoins(200);
    coins.SpendCoins(150);
    coins.Unsubscribe(listener);
    coins.BuyCoins(1);

    EXPECT_EQ(told, (std::vector<int>{350, 150, 0}));
    EXPECT_EQ(Store().GetInt("num_coins"), 1);
}

TEST_F(CoinsSystemTest, SpendingNeverDrivesTheBalanceBelowZero)
{
    struct Case {
        int balance;
        int price;
        bool affordable;
        int after;
        // Tells whether listeners hear of the call, which is not the same as a change: a price of
        // 0, or spending from 0, still notifies once, while a negative price is ignored silently.
        bool told;
    };
    const std::vector<Case> cases = {
        {30, 50, false, 0, true}, {50, 50, true, 0, true}, {0, 1, false, 0, true},
        {10, 0, true, 10, true},  {10, -5, false, 10, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.balance << " - " << test.price);
        Store().SetInt("num_coins", test.balance);
        std::vector<int> told;
        const Core::ListenerId listener = Coins().Subscribe([&](std::int32_t balance) { told.push_back(balance); });

        EXPECT_EQ(Coins().CanAfford(test.price), test.affordable);
        Coins().SpendCoins(test.price);
        EXPECT_EQ(Coins().Balance(), test.after);
        EXPECT_EQ(told.size(), test.told ? 1u : 0u);
        Coins().Unsubscribe(listener);
    }
}

TEST_F(CoinsSystemTest, BadAmountsAndBadStoredBalancesLoseNothing)
{
    Core::ScopedLogCapture log;
    Store().SetInt("num_coins", -40);
    EXPECT_EQ(Coins().Balance(), 0);
    EXPECT_TRUE(log.Contains("num_coins holds -40"));
    // Adds to the corrected balance of 0, so 10 is stored and not -30.
    Coins().BuyCoins(10);
    EXPECT_EQ(Store().GetInt("num_coins"), 10);

    Coins().BuyCoins(-5);
    EXPECT_EQ(Coins().Balance(), 10);

    Store().SetInt("num_coins", std::numeric_limits<std::int32_t>::max() - 1);
    // The sum would pass the 32-bit limit by 99; the balance stops at the maximum instead of
    // wrapping to a negative number.
    Coins().BuyCoins(100);
    EXPECT_EQ(Coins().Balance(), std::numeric_limits<std::int32_t>::max());
}

} // namespace
