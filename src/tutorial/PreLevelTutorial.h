#pragma once
// The start popup's tutorials: before a level that brings a new pre-level booster (combo clear at
// level 20, sweet start at 31, extra time at 52), the host points at its button in the start
// popup on the map and asks the player to arm it, before the level has begun. The chain is the
// resource "Tutorials/Start/<level id>" in the tutorial format (docs/tutorial-format.md), with text
// steps (Tap) and a press of the pointed button (BoosterSelect); maskBooster counts the start
// popup's booster buttons from 0 (extra moves or time, combo clear, sweet start). It shows once:
// however it ends, "tutorial_completed_start_<level id>" is stored.
//
//   Tutorial::OpenPreLevelTutorial(mapScene, startPopup);   // once the start popup shows its level

#include "data/TutorialChain.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/NodeRef.h"
#include "presentation/Popup.h"
#include "tutorial/TutorialDialogPopup.h"

#include <optional>
#include <string>

namespace Cordelo::Core {
class BaseScene;
}
namespace Cordelo::Game::Popups {
class StartGamePopup;
}
namespace Cordelo::Game::UI {
class BuyBoosterButton;
}
namespace Cordelo::Localization {
class TextTypeWriter;
}

namespace Cordelo::Game::Tutorial {

class TutorialBoosterButton;

/// "Tutorials/Start/" + the level id.
std::string PreLevelTutorialPath(int levelId);
/// The chain when it reads and asks only what a start popup holds (text steps and a press of a
/// booster button); nothing, logged "<path>: <fault>", otherwise, and nothing without a file.
std::optional<Common::TutorialChain> LoadPreLevelChain(int levelId);
/// Whether level `levelId` has a start-popup tutorial the player has not seen to its end.
bool HasPreLevelTutorial(int levelId);

class PreLevelTutorialPopup : public TutorialDialogPopup {
public:
    static constexpr const char* Path = "Popups/PreLevelTutorialPopup";

    ~PreLevelTutorialPopup() override;
    void OnCreate() override;
    void OnStart() override;
    void Update(float deltaTime) override;

    /// Plays `chain` over `startPopup` from its first step.
    void SetChain(Popups::StartGamePopup& startPopup, Common::TutorialChain chain, int levelId);
    void OnContinueButtonPressed() override;
    void OnSkipButtonPressed() override;
    /// Skip: a back press (Escape, a controller's B) puts the tutorial away as a tap on skip
    /// does, and the start popup under it stays.
    Core::Ui::Button* BackButton() const override;
    /// The booster cut-out was pressed: the pointed button does what a press on it does (arms
    /// the booster, or opens the shop when none is owned).
    void OnBoosterPressed();

    // ---- What the screen shows (tests) ---------------------------------------------------------
    int CurrentStep() const { return currentStep; }
    bool DialogShown() const;
    /// The start popup's booster button the current step points at, or null.
    UI::BuyBoosterButton* PointedButton() const;
    /// The booster cut-out, in screen pixels (empty when none shows).
    Core::PixelRect BoosterCutoutRect() const;
    const std::string& BodyTextTarget() const { return bodyTarget; }

private:
    void ShowStep();
    void ClearStep();
    void NextStep();
    void Place();
    /// Keeps the dialog off the pointed button and as clear of the start popup as the screen allows.
    void PlaceDialog();

    Core::WeakRef<Core::Popup> startLife;
    Popups::StartGamePopup* startPopup = nullptr;
    Common::TutorialChain chain;
    int levelId = 0;
    int currentStep = -1;
    bool completed = false;

    TutorialBoosterButton* boosterMask = nullptr;
    double fingerTime = 0.0;
    std::string bodyTarget;
};

/// Opens the start popup's tutorial of its level over it on `scene`, when one is pending.
void OpenPreLevelTutorial(Core::BaseScene& scene, Popups::StartGamePopup& startPopup);
/// Registers the popup class; once at start-up.
void RegisterPreLevelTutorialPopup();

} // namespace Cordelo::Game::Tutorial
