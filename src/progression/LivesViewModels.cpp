#include "progression/LivesViewModels.h"

#include "presentation/SoundManager.h"
#include "progression/AdManager.h"
#include "progression/CoinsSystem.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace Cordelo::Game::Common {

// ---- Lives popup ----------------------------------------------------------------------------

BuyLivesPopupModel::BuyLivesPopupModel(LivesSystem& lives, CoinsSystem& coins) : livesSystem(lives), coinsSystem(coins) {}

BuyLivesPopupModel::~BuyLivesPopupModel()
{
    *alive = false;
    if (subscribed) {
        livesSystem.Unsubscribe(subscription);
    }
}

void BuyLivesPopupModel::Start()
{
    refillCostText = std::to_string(livesSystem.LivesRefillCost());
    freeLifeButtonVisible = AdManager::IsVideoAdReady();
    if (livesSystem.IsFull()) {
        refillButtonEnabled = false;
    }
    subscription = livesSystem.Subscribe(
        [this](std::int32_t secondsLeft, std::int32_t lives) {
            timeToNextLifeText = FormatTimeToNextLife(secondsLeft);
            ShowLives(lives);
        },
        [this](std::int32_t lives) {
            timeToNextLifeText = LivesFullText();
            ShowLives(lives);
        });
    subscribed = true;
}

void BuyLivesPopupModel::ShowLives(std::int32_t lives)
{
    fullLifeIcons = std::clamp(lives, 0, LifeIcons);
    if (lives >= livesSystem.MaxLives()) {
        refillButtonEnabled = false;
    }
    onChanged.Raise();
}

bool BuyLivesPopupModel::PressRefill()
{
    if (!refillButtonEnabled || !coinsSystem.CanAfford(livesSystem.LivesRefillCost())) {
        return false;
    }
    if (!livesSystem.RefillLives()) {
        return false;
    }
    Core::PlaySound::Play(BuyPopButtonSound);
    refillButtonEnabled = false;
    onChanged.Raise();
    return true;
}

void BuyLivesPopupModel::PressFreeLife()
{
    LivesSystem* lives = &livesSystem;
    std::weak_ptr<bool> stillOpen = alive;
    AdManager::ShowVideoAd([this, lives, stillOpen] {
        // The lives system belongs to the manager and outlives every popup; the popup may be gone.
        lives->RefillLivesForFree();
        Core::PlaySound::Play(BuyPopButtonSound);
        if (auto open = stillOpen.lock(); open && *open) {
            onCloseRequested.Raise();
        }
    });
}

// ---- Lives bar ------------------------------------------------------------------------------

BuyLivesBarModel::BuyLivesBarModel(LivesSystem& lives, OpenPopup open) : livesSystem(lives), openPopup(std::move(open)) {}

BuyLivesBarModel::~BuyLivesBarModel()
{
    if (subscribed) {
        livesSystem.Unsubscribe(subscription);
    }
}

void BuyLivesBarModel::Start()
{
    const std::int32_t lives = livesSystem.Lives();
    numLivesText = std::to_string(lives);
    buttonEnabled = lives < livesSystem.MaxLives();
    subscription = livesSystem.Subscribe(
        [this](std::int32_t secondsLeft, std::int32_t count) {
            timeToNextLifeText = FormatTimeToNextLife(secondsLeft);
            buttonEnabled = count < livesSystem.MaxLives();
            ShowLives(count);
        },
        [this](std::int32_t count) {
            timeToNextLifeText = LivesFullText();
            buttonEnabled = false;
            ShowLives(count);
        });
    subscribed = true;
}

void BuyLivesBarModel::ShowLives(std::int32_t lives)
{
    numLivesText = std::to_string(lives);
    lifeImageEnabled = lives != 0;
    onChanged.Raise();
}

void BuyLivesBarModel::PressButton()
{
    if (!livesSystem.IsFull() && openPopup) {
        openPopup(BuyLivesPopupPath);
    }
}

// ---- Coins bar ------------------------------------------------------------------------------

BuyCoinsBarModel::BuyCoinsBarModel(CoinsSystem& coins) : coinsSystem(coins) {}

BuyCoinsBarModel::~BuyCoinsBarModel()
{
    if (listener != 0) {
        coinsSystem.Unsubscribe(listener);
    }
}

void BuyCoinsBarModel::Start()
{
    OnCoinsChanged(coinsSystem.Balance());
    listener = coinsSystem.Subscribe([this](std::int32_t balance) { OnCoinsChanged(balance); });
}

void BuyCoinsBarModel::OnCoinsChanged(std::int32_t balance)
{
    numCoinsText = FormatGroupedNumber(balance, Core::WallClock::CultureName());
    onChanged.Raise();
}

std::string FormatGroupedNumber(std::int64_t value, std::string_view cultureName)
{
    // Group separators of the game's cultures; a no-break space where the culture uses a space,
    // so a balance never breaks over two lines.
    static constexpr std::string_view NoBreakSpace = "\xC2\xA0";
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> Separators{{
        {"es-MX", ","},
        {"en", ","},
        {"ja", ","},
        {"zh", ","},
        {"de", "."},
        {"es", "."},
        {"it", "."},
        {"pt", "."},
        {"fr", NoBreakSpace},
        {"hu", NoBreakSpace},
        {"ru", NoBreakSpace},
    }};
    std::string_view separator = ",";
    const std::string_view language = cultureName.substr(0, cultureName.find('-'));
    for (const auto& [culture, groupSeparator] : Separators) {
        if (culture == cultureName || culture == language) {
            separator = groupSeparator;
            break;
        }
    }
    const bool negative = value < 0;
    // Digits of the magnitude, built without negating (the smallest value has no positive twin).
    std::string digits;
    for (std::int64_t rest = value; rest != 0; rest /= 10) {
        digits.push_back(char('0' + (negative ? -(rest % 10) : rest % 10)));
    }
    if (digits.empty()) {
        digits.push_back('0');
    }
    std::string text;
    text.reserve(digits.size() * (1 + separator.size()) + 1);
    if (negative) {
        text.push_back('-');
    }
    for (std::size_t index = digits.size(); index > 0; --index) {
        text.push_back(digits[index - 1]);
        if (index > 1 && (index - 1) % 3 == 0) {
            text.append(separator.data(), separator.size());
        }
    }
    return text;
}

} // namespace Cordelo::Game::Common
