/*
 * Sells one pack of a booster for coins and shows the offer in a popup. SetBooster takes the type
 * from a booster button and fills the widgets that OnCreate looked up; the buy button then leads
 * through OnBuyButtonPressed to BuyPack, which takes the coins and raises the stored count.
 * PackSize and PackCost serve both the labels and the purchase, so the player pays the price shown
 * as long as the configuration stays the same. The preference store holds the booster count, and
 * the button is refreshed from there.
 */
#include "level/popups/BuyBoostersPopup.h"

#include "board/Booster.h"
#include "data/FileUtils.h"
#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "level/BoosterBar.h"
#include "level/GameScene.h"
#include "level/LevelSession.h"
#include "presentation/LocalizationManager.h"

namespace Cordelo::Game::Popups {

using Common::BoosterType;
using Core::PreferenceStore;
namespace Ui = Core::Ui;

namespace {

/// The configuration prices and packs come from: the level's when one is played, else the file
/// (read when the shop opens on the map), else the defaults (every pack 1, every price 100).
const Common::GameConfiguration& Configuration()
{
    // Checked on each call, before the cached file, so a running level's own prices win even after
    // the shop was opened on the map.
    if (auto* scene = dynamic_cast<Scenes::GameScene*>(Core::BaseScene::Current()); scene && scene->gameBoard) {
        return scene->gameBoard->gameConfig;
    }
    static Common::GameConfiguration read;
    static bool loaded = false;
    if (!loaded) {
        // Set before the read, so a file that fails to load is not tried again and the default
        // configuration stays in use.
        loaded = true;
        auto file = Core::FileUtils::LoadJsonFile<Common::GameConfiguration>(Common::GameConfigurationPath);
        if (file) {
            read = std::move(*file.value);
        }
    }
    return read;
}

// The fallback covers a missing entry only: a booster listed with 0 gives 0, not the default.
int Lookup(const std::map<BoosterType, std::int32_t>& table, BoosterType type, int fallback)
{
    const auto found = table.find(type);
    return found == table.end() ? fallback : found->second;
}

} // namespace

int BuyBoostersPopup::PackSize(BoosterType type)
{
    return Lookup(Configuration().ingameBoosterAmount, type, 1);
}

int BuyBoostersPopup::PackCost(BoosterType type)
{
    return Lookup(Configuration().ingameBoosterCost, type, 100);
}

// Returns false with the booster count untouched when the price is negative or SpendCoins refuses.
// Otherwise the pack is added to what is held: 2 held and a pack of 3 store 5.
bool BuyBoostersPopup::BuyPack(BoosterType type)
{
    const int cost = PackCost(type);
    // The pack is handed out only once the coins are taken, so a purchase never half-happens.
    if (cost < 0 || !Common::LevelSession::Current().SpendCoins(cost)) {
        return false;
    }
    PreferenceStore& store = PreferenceStore::Instance();
    Common::WriteBoosterCount(store, type, Common::ReadBoosterCount(store, type) + PackSize(type));
    // Saved with the coins it cost: a game closed right after must not keep one without the other.
    store.Save();
    return true;
}

void BuyBoostersPopup::OnCreate()
{
    Popup::OnCreate();
    boosterNameText = WidgetAs<Ui::Text>("BoosterNameText");
    boosterDescriptionText = WidgetAs<Ui::Text>("BoosterDescriptionText");
    boosterImage = WidgetAs<Ui::Image>("BoosterImage");
    boosterAmountText = WidgetAs<Ui::Text>("BoosterAmountText");
    boosterCostText = WidgetAs<Ui::Text>("BoosterCostText");
    numCoinsText = WidgetAs<Ui::Text>("NumCoinsText");
    coinParticles = Widget("CoinParticles");
    purchaseButton = WidgetAs<Core::AnimatedButton>("BuyButton");
    if (purchaseButton) {
        purchaseButton->onClick.Add([this] { OnBuyButtonPressed(); });
    }
}

void BuyBoostersPopup::OnStart()
{
    Popup::OnStart();
    if (numCoinsText) {
        numCoinsText->text = std::to_string(Common::ReadCoins(PreferenceStore::Instance()));
    }
}

// A null button leaves the texts and the booster type as they were.
void BuyBoostersPopup::SetBooster(UI::BuyBoosterButton* button)
{
    buyButtonRef = Core::WeakRef<UI::BuyBoosterButton>(button);
    buyButton = button;
    if (!button) {
        return;
    }
    boosterType = button->boosterType;
    limitType = button->GetLimitType();
    // ExtraMoves is the one type whose offer depends on the level's limit: under a time limit it
    // takes the extra-time texts and picture, while price and pack size still come from
    // ExtraMoves.
    const bool extraTime = boosterType == BoosterType::ExtraMoves && limitType == Common::LimitType::Time;
    const Common::BoosterTexts texts = extraTime ? Common::ExtraTimeTexts() : Common::TextsOf(boosterType);
    std::string sprite;
    switch (boosterType) {
    case BoosterType::Lollipop: sprite = lollipopSprite; break;
    case BoosterType::Bomb: sprite = bombSprite; break;
    case BoosterType::Switch: sprite = switchSprite; break;
    case BoosterType::ColorBomb: sprite = colorBombSprite; break;
    case BoosterType::ExtraMoves: sprite = extraTime ? extraTimeSprite : extraMovesSprite; break;
    case BoosterType::ComboClear: sprite = comboClearSprite; break;
    case BoosterType::SweetStart: sprite = sweetStartSprite; break;
    }
    auto& localization = Localization::LocalizationManager::Instance();
    if (boosterNameText) {
        boosterNameText->text = localization.Localize(texts.titleKey, texts.title);
    }
    if (boosterDescriptionText) {
        boosterDescriptionText->text = localization.Localize(texts.descriptionKey, texts.description);
    }
    if (boosterImage) {
        boosterImage->image = sprite;
    }
    if (boosterAmountText) {
        boosterAmountText->text = std::to_string(PackSize(boosterType));
    }
    if (boosterCostText) {
        boosterCostText->text = std::to_string(PackCost(boosterType));
    }
}

void BuyBoostersPopup::OnBuyButtonPressed()
{
    // One popup makes one attempt: the flag is set before coins are touched, so a second press
    // cannot pay twice, and a refused purchase is not retried here.
    if (bought) {
        return;
    }
    bought = true;
    Close();
    if (!BuyPack(boosterType)) {
        return;
    }
    if (coinParticles) {
        coinParticles->SetActive(true);
    }
    UI::PlayUiSound("CoinsPopButton");
    // The weak reference lets the button be gone by now; the purchase is already stored, so only
    // the refresh is skipped.
    if (UI::BuyBoosterButton* button = buyButtonRef.Get()) {
        button->UpdateAmount(Common::ReadBoosterCount(PreferenceStore::Instance(), boosterType));
    }
}

void RegisterBuyBoostersPopup()
{
    Core::RegisterPopupClass<BuyBoostersPopup>("BuyBoostersPopup");
}

} // namespace Cordelo::Game::Popups
