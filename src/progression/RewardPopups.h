#pragma once
// The popups that hand out rewards, and the picture-and-text element that shows one.
//
//   RewardUiElement .... one reward: its picture and its text ("x3"), put into a template's group
//   RewardPopup ........ the base: the reward pictures by payout subtype
//   GiftPopup .......... the level gift: a chest lands, opens at a touch and shows what it held
//
// The daily wheel's popup is a RewardPopup too (SpinWheelPopup.h).

#include "data/RewardPayout.h"
#include "engine/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/Popup.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Core {
class AnimatedButton;
class FrameAnimator;
class ParticleEmitter;
} // namespace Cordelo::Core

namespace Cordelo::Game::Popups {

/// A reward's picture over its text. Hidden until filled.
class RewardUiElement : public Core::Ui::Widget {
public:
    explicit RewardUiElement(std::string elementName = "Reward");
    /// Shows the element with that picture (aspect kept) and text.
    void Fill(const std::string& sprite, const std::string& text);
    void Hide();

    Core::Ui::Image* image = nullptr;
    Core::Ui::Text* label = nullptr;
};

class RewardPopup : public Core::Popup {
public:
    struct Reward {
        std::string key;
        std::string sprite;
    };

    /// The definitions of every subtype a payout may have: coins, lives and each booster.
    RewardPopup();
    /// Base start, then builds `rewardSprites` from `rewardDefinitions` (a repeated key is logged
    /// and the first kept).
    void OnStart() override;

    /// The picture of a payout's subtype (any case); empty when there is none.
    std::string SpriteFor(const std::string& subtype) const;

    std::vector<Reward> rewardDefinitions;
    std::map<std::string, std::string> rewardSprites;
};

class GiftPopup : public RewardPopup {
public:
    /// The chest routine: the chest shows after this wait, and lands with "ChestLand" after the next.
    static constexpr double ChestShowDelay = 0.375;
    static constexpr double ChestLandDelay = 0.125;
    /// After the opening: the wait before the reward shows.
    static constexpr double GiftShowDelay = 0.25;
    static constexpr const char* OpenState = "magical_open";

    ~GiftPopup() override;
    void OnCreate() override;
    /// Switches controller navigation off while it is open and starts the chest routine.
    void OnStart() override;

    void SetTitle(const std::string& title);
    void SetBody(const std::string& body);
    void SetPayout(const Common::RewardPayout& newPayout);
    /// The chest or the button: opens the chest, or closes the popup once it is open. Also the
    /// controller's back action while the popup is open.
    void OnButtonPressed();

    static bool IsTheCurrentDay(Core::DateTime toBeVerified, Core::DateTime referenceDate);
    /// Whether "gift_date" holds a readable date.
    static bool HasGiftDate();
    static std::optional<Core::DateTime> GetGiftDate();
    /// Stores now in "gift_date" and saves.
    static void SetGiftDate();

    bool IsOpen() const { return isOpen; }
    const std::optional<Common::RewardPayout>& Payout() const { return payout; }
    Core::FrameAnimator* ChestAnimator() const { return chestAnimator; }

    Core::AnimatedButton* chest = nullptr;
    Core::Ui::Widget* gift = nullptr;
    Core::Ui::Text* titleText = nullptr;
    Core::Ui::Text* bodyText = nullptr;

private:
    Core::Routine ChestRoutine();
    Core::Routine OpeningRoutine();

    std::optional<Common::RewardPayout> payout;
    Core::FrameAnimator* chestAnimator = nullptr;
    Core::Ui::Text* hintText = nullptr;
    Core::Ui::Text* actionText = nullptr;
    Core::ParticleEmitter* sparkles = nullptr;
    RewardUiElement* reward = nullptr;
    bool isOpen = false;
    bool navigationTaken = false;
    bool navigationBefore = true;
};

/// Puts a reward element over the whole of the template's widget `holderName` (a group); null
/// when the template lacks it.
RewardUiElement* AddRewardElement(Core::Popup& popup, std::string_view holderName, float fontSize);

/// Registers the gift popup's class; once at start-up.
void RegisterRewardPopups();

} // namespace Cordelo::Game::Popups
