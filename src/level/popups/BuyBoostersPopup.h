#pragma once
// The booster shop: opened by a booster button whose booster is used up, it offers one pack of
// that booster (picture, name, description, pack size and price from the configuration) for
// coins. On a time level the extra-moves booster is sold as extra time, into the same count.

#include "data/Enums.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/NodeRef.h"
#include "presentation/Popup.h"

#include <string>
#include <string_view>

namespace Cordelo::Game::UI {
class BuyBoosterButton;
}

namespace Cordelo::Game::Popups {

class BuyBoostersPopup : public Core::Popup {
public:
    static constexpr std::string_view Path = "Popups/BuyBoostersPopup";

    void OnCreate() override;
    void OnStart() override;
    /// Shows the pack of the button's booster (the button's limit kind picks moves or time).
    void SetBooster(UI::BuyBoosterButton* button);
    /// Closes; when the coins cover the price, spends them, adds the pack to the owned count
    /// (saved at once: the coins already are) and shows the new count on the button.
    void OnBuyButtonPressed();

    std::string lollipopSprite = "UI/Booster/Lollipop";
    std::string bombSprite = "UI/Booster/Bomb";
    std::string switchSprite = "UI/Booster/Switch";
    std::string colorBombSprite = "UI/Booster/ColorBomb";
    std::string extraMovesSprite = "UI/Booster/ExtraMoves";
    std::string extraTimeSprite = "UI/Booster/ExtraTime";
    std::string comboClearSprite = "UI/Booster/ComboClear";
    std::string sweetStartSprite = "UI/Booster/SweetStart";
    Core::Ui::Text* boosterNameText = nullptr;
    Core::Ui::Text* boosterDescriptionText = nullptr;
    Core::Ui::Image* boosterImage = nullptr;
    Core::Ui::Text* boosterAmountText = nullptr;
    Core::Ui::Text* boosterCostText = nullptr;
    Core::Ui::Text* numCoinsText = nullptr;
    Core::Node* coinParticles = nullptr;
    Core::AnimatedButton* purchaseButton = nullptr;
    /// The booster button the shop was opened for (held by a tracking reference: the bar may go
    /// while the shop is open).
    UI::BuyBoosterButton* buyButton = nullptr;
    Common::BoosterType boosterType = Common::BoosterType::Lollipop;
    Common::LimitType limitType = Common::LimitType::Moves;

    /// The pack's size and price for that booster from the configuration in use.
    static int PackSize(Common::BoosterType type);
    static int PackCost(Common::BoosterType type);
    /// Pays for one pack and adds it; false (nothing changes) when the coins do not cover it.
    static bool BuyPack(Common::BoosterType type);

private:
    Core::WeakRef<UI::BuyBoosterButton> buyButtonRef;
    bool bought = false;
};

/// Registers the class under "BuyBoostersPopup".
void RegisterBuyBoostersPopup();

} // namespace Cordelo::Game::Popups
