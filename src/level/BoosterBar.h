#pragma once
// The booster bars: a row of booster buttons, each showing how many of its booster the player
// owns, or a "more" badge when none is left. Two bars use them:
//
//   pre-level (start popup) ... togglable buttons that arm and disarm extra moves, combo clear
//                               and sweet start for the level about to start
//   in-level (HUD) ............ buttons that put the game scene into booster mode
//
// A button of a booster not yet unlocked (by the level the player has reached) is hidden. A
// press with none owned opens the shop ("Popups/BuyBoostersPopup").

#include "board/Booster.h"
#include "board/GameBoardHost.h"
#include "data/Enums.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"

#include <vector>

namespace Cordelo::Core {
class BaseScene;
}

namespace Cordelo::Game::UI {

/// The level from which a booster is offered: extra moves 6, lollipop 12, bomb 17, combo clear
/// 20, switch 22, colour bomb 29, sweet start 31.
int BoosterUnlockLevel(Common::BoosterType type);
/// "UI/Booster/<member>", the booster's picture; extra moves on a time level shows
/// "UI/Booster/ExtraTime".
std::string BoosterSpritePath(Common::BoosterType type, Common::LimitType limitType = Common::LimitType::Moves);

class BuyBoosterButton : public Core::AnimatedButton, public Common::IBoosterButton {
public:
    static constexpr float Size = 170.0f;

    BuyBoosterButton(Common::BoosterType type, bool togglable);

    Common::BoosterType boosterType;
    /// A pre-level booster, switched on and off; an in-level one enters booster mode.
    bool isTogglable = false;
    /// Shown while a pre-level booster is switched on.
    Core::Ui::Widget* activatedGroup = nullptr;
    /// Shown while at least one is owned, with the count.
    Core::Ui::Widget* amountGroup = nullptr;
    Core::Ui::Text* amountText = nullptr;
    /// Shown when none is owned: an invitation to buy.
    Core::Ui::Widget* moreGroup = nullptr;
    Core::Ui::Image* boosterImage = nullptr;
    /// The scene the button lives in, found when it is first pressed or shown.
    Core::BaseScene* baseScene = nullptr;

    /// The button's action: shop when none is owned, else arm or disarm (pre-level) or booster
    /// mode (in-level). An in-level press while the end-of-level award runs is ignored.
    void OnButtonPressed();
    /// The count, or the "more" badge for 0.
    void UpdateAmount(int amount) override;
    Common::BoosterType GetBoosterType() const override { return boosterType; }
    void SetLimitType(Common::LimitType type);
    Common::LimitType GetLimitType() const { return limitType; }
    /// Whether a pre-level booster is switched on.
    bool IsActivated() const { return activatedGroup && activatedGroup->IsActiveSelf(); }

private:
    Core::BaseScene* FindScene();
    Common::LimitType limitType = Common::LimitType::Moves;
};

/// A row of booster buttons laid out evenly across the bar's rectangle; hidden buttons take no
/// place.
class BoosterBar : public Core::Ui::Widget, public Common::IBoosterBar {
public:
    BoosterBar(std::vector<Common::BoosterType> types, bool togglable, std::string name = "BoosterBar");

    std::vector<BuyBoosterButton*> boosterButtons;
    std::vector<Common::BoosterType> boosterTypes;

    /// Shows each unlocked booster with its owned count and hides the others; the buttons take
    /// the level's limit kind (the shop sells extra time on a time level).
    void SetData(Common::LimitType type) override;
    const std::vector<BuyBoosterButton*>& GetButtons() const { return boosterButtons; }
    /// The buttons now shown, left to right.
    std::vector<BuyBoosterButton*> VisibleButtons() const;
    /// The button of that booster, or null.
    BuyBoosterButton* ButtonFor(Common::BoosterType type) const;
    /// Lays the shown buttons out in a row (or a column when `vertical`).
    void Arrange();
    bool vertical = false;
};

} // namespace Cordelo::Game::UI
