#pragma once
// The map's buttons (lives, play, share, the daily wheel, a rewarded video), their controller
// shortcuts, and the level gift a visit may hand out.
//
// The wheel and video buttons are placed for the screen every frame: on a tall screen they stand
// in a column along the right edge under the top row, in the strip the road's level buttons leave
// free; on a wide screen in a row under the bars in the grass right of the map. The video button
// is a slot: empty it takes no place, and it shows only while a video is ready. The share button
// is the scene's, beside the play button.

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "presentation/AnimatedButton.h"
#include "progression/LevelGifts.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Cordelo::Game::UI {
class BuyLivesBar;
}

namespace Cordelo::Game::Popups {
class SpinWheelButton;
}

namespace Cordelo::Game::Scenes {

class LevelScene;

class MapManager : public Core::Node {
public:
    /// Seconds after the map opened before a gift is handed out.
    static constexpr double GiftDelay = 0.5;
    static constexpr const char* GiftPopupPath = "Popups/GiftPopup";
    /// The round buttons' size range and the gap between them, in canvas units.
    static constexpr float LargestButton = 140.0f;
    static constexpr float SmallestButton = 96.0f;
    static constexpr float ButtonGap = 18.0f;

    /// Makes the wheel's button on the scene's canvas.
    explicit MapManager(LevelScene& scene);

    /// Binds the buttons to the scene's and starts the visit's gift routine: whether a coin gift
    /// may come today is decided now; after GiftDelay, unless a popup is open, the gift step runs.
    void Start();
    void Update(float deltaTime) override;

    /// The level gift step: opens the gift popup for the first gift due and marks it given.
    /// Returns the gift, or null when none is due (or the popup's template is missing, logged,
    /// and then nothing is marked).
    const Common::LevelGift* RunLevelGiftStep(bool coinGiftAllowed);
    /// The gift this visit handed out, or null.
    const Common::LevelGift* HandedOutGift() const { return handedOut; }

    /// The controller shortcuts' hook: the action of that name ("Lives", "Play", "Share", "Spin",
    /// "Ads") presses its button when the button is shown and no popup is open; false otherwise.
    bool PressShortcut(std::string_view action);

    /// Lays the round buttons out for a canvas of that size (Update does it every frame).
    void PlaceButtons(Core::Vec2 canvasSize);
    /// The wheel and video buttons shown now, in their order.
    std::vector<Core::Ui::Widget*> ShownButtons() const;

    LevelScene* levelScene = nullptr;
    UI::BuyLivesBar* buttonLives = nullptr;
    Core::AnimatedButton* buttonPlay = nullptr;
    /// The scene's share button (placed by the scene).
    Core::Ui::Widget* buttonShare = nullptr;
    Popups::SpinWheelButton* buttonSpin = nullptr;
    /// The rewarded-video button, once videos exist; shown only while `adsAvailable` says so.
    Core::Ui::Widget* buttonAds = nullptr;
    /// Whether a rewarded video can be offered now; the advertising facade's answer by default.
    std::function<bool()> adsAvailable;

private:
    Core::Routine GiftRoutine();
    /// PlaceButtons for the window's size now, read through the canvas's scaling.
    void PlaceForWindow();
    const Common::LevelGift* handedOut = nullptr;
};

} // namespace Cordelo::Game::Scenes
