#pragma once
// The tutorial's overlay over the running level: a dark layer with cut-outs where the player
// should look (board cells, the HUD header, a booster button), the host's dialog with a typed-out
// text and a continue button on text steps, and a pointing finger that shows the move on action
// steps. The board under the cut-outs stays the real board: a shown swap is played on it.
// Opened by the tutorial manager from the template Popups/TutorialPopup.json without darkening;
// while it is the front popup the game scene keeps handing input to the board.

#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/TutorialControls.h"
#include "presentation/AnimatedButton.h"
#include "presentation/NodeRef.h"
#include "presentation/Popup.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialDialogPopup.h"

#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace Cordelo::Game::Scenes {
class GameScene;
}
namespace Cordelo::Game::UI {
class BuyBoosterButton;
}
namespace Cordelo::Localization {
class TextTypeWriter;
}

namespace Cordelo::Game::Tutorial {

/// The booster cut-out: a hole over a booster button that takes the press itself, so the
/// tutorial arms the booster it points at.
class TutorialBoosterButton : public Core::Ui::Cutout {
public:
    TutorialBoosterButton() : Core::Ui::Cutout("BoosterCutout") { raycastTarget = true; }
    Core::Event<> OnPressed;
    bool isPressed = false;
    bool HandlesClick() const override { return true; }
    void OnPointerDown(const Core::Ui::PointerEvent& event) override;
    void OnPointerUp(const Core::Ui::PointerEvent& event, bool cancelled) override;
    void OnPointerClick(const Core::Ui::PointerEvent& event) override;
};

class TutorialPopup : public TutorialDialogPopup, public Scenes::ITutorialControls {
public:
    /// The finger's loop: one glide or press per second.
    static constexpr double FingerLoopTime = 1.0;
    /// A pressing finger shrinks to this scale over a loop.
    static constexpr float FingerPressScale = 0.9f;

    TutorialPopup();
    ~TutorialPopup() override;

    void OnCreate() override;
    void OnStart() override;
    void Update(float deltaTime) override;

    /// Plays `chain` on the scene's board, from its first step.
    void SetChain(Scenes::GameScene& scene, Common::TutorialChain chain, int levelId);
    /// Shows step `step` (the controller sets the board's restriction and listeners).
    void SetStep(int step);
    void OnContinueButtonPressed() override;
    void OnSkipButtonPressed() override;
    /// The booster cut-out was pressed: arms the booster it points at, as its button would.
    void OnBoosterPressed();
    /// The booster button the current step points at, or null.
    UI::BuyBoosterButton* GetSelectedBoosterButton() const { return selectedBoosterButton; }
    bool BoosterCutoutShown() const { return boosterMask != nullptr; }

    // ---- What a controller asks (ITutorialControls) --------------------------------------------
    UI::BuyBoosterButton* PointedBoosterButton() const override { return selectedBoosterButton; }
    void PressPointedBooster() override { OnBoosterPressed(); }
    std::optional<std::pair<int, int>> FirstEnabledCell() const override;
    int ShownStep() const override { return CurrentStep(); }
    bool AnswerContinue() override;
    /// The board's cells and the finger placed again for the screen's orientation.
    void OnLayoutChanged(bool isLandscape);

    // ---- What the screen shows (for tests and the simulator's report) -------------------------
    TutorialController* Controller() const { return controller.get(); }
    int CurrentStep() const { return controller ? controller->CurrentStep() : -1; }
    bool DialogShown() const;
    bool FingerShown() const;
    /// The finger's place and opacity now, in the popup's canvas units.
    Core::Vec2 FingerPosition() const;
    float FingerOpacity() const;
    const std::string& HostName() const;
    /// The cut-outs now in the dark layer (cells, header, booster), in screen pixels.
    std::vector<Core::PixelRect> CutoutRects() const;
    /// The cell cut-outs now shown, in screen pixels.
    std::size_t CellCutoutCount() const { return cellCutouts.size(); }
    bool HeaderCutoutShown() const { return headerCutout != nullptr; }
    /// The text the dialog types out for the current step.
    const std::string& BodyTextTarget() const { return bodyTarget; }

private:
    enum class FingerMotion { None, Move, Press, PressButton };

    void ShowStep();
    void ClearStep();
    void RevealWholeBoard();
    void PlaceCutouts();
    /// Moves a text step's dialog off the cells and HUD parts the step reveals, when another place
    /// covers less of them (never over the skip button).
    void PlaceDialog();
    /// A cut-out over the cell (x, y), or null when the cell has no background.
    void AddCellCutout(int x, int y);
    void StartFinger();
    void UpdateFinger(double deltaTime);
    /// The centre of a board cell in the overlay's units.
    Core::Vec2 CellCenter(int x, int y) const;
    Core::Vec2 CellSize() const;
    Core::Vec2 ScreenToOverlay(Core::Vec2 screenPoint) const;
    /// The in-level booster button number `index` of the scene's booster bar, or null.
    UI::BuyBoosterButton* BoosterButton(int index) const;
    void PlaceOver(Core::Ui::Widget& cutout, const Core::PixelRect& screenRect) const;

    Core::WeakRef<Core::BaseScene> sceneLife;
    Scenes::GameScene* gameScene = nullptr;
    std::unique_ptr<TutorialController> controller;

    /// The dialog's place from the template for the current orientation, and the place last given
    /// to it here (a turn of the screen puts the template's back, which is then taken as home).
    Core::Vec2 dialogHome{0.0f, 0.0f};
    std::optional<Core::Vec2> dialogPlaced;

    struct CellCutout {
        Core::Ui::Cutout* cutout = nullptr;
        int x = 0;
        int y = 0;
    };
    std::vector<CellCutout> cellCutouts;
    Core::Ui::Cutout* headerCutout = nullptr;
    TutorialBoosterButton* boosterMask = nullptr;
    UI::BuyBoosterButton* selectedBoosterButton = nullptr;

    FingerMotion fingerMotion = FingerMotion::None;
    Common::TutorialCell fingerFrom;
    Common::TutorialCell fingerTo;
    double fingerTime = 0.0;
    std::string hostName;
    std::string bodyTarget;
    Core::ListenerId layoutListener = 0;
};

} // namespace Cordelo::Game::Tutorial
