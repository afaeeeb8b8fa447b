/*
 * Draws the state of a BuyLivesPopupModel and passes button presses back to it. OnCreate finds the
 * widgets and wires the buttons, OnStart builds the model, and from then on each change the model
 * raises leads to Show, which redraws everything. The view holds no lives or coins logic of its
 * own.
 */
#include "progression/BuyLivesPopup.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "progression/PuzzleMatchManager.h"

#include <string>

namespace Cordelo::Game::Popups {

void BuyLivesPopup::OnCreate()
{
    Popup::OnCreate();
    // The icons are named Life0, Life1 and so on, and the order matters: Show fills them from
    // index 0 upwards.
    for (int index = 0; index < Common::BuyLivesPopupModel::LifeIcons; ++index) {
        lifeIcons[index] = WidgetAs<Core::Ui::Image>("Life" + std::to_string(index));
    }
    timeText = WidgetAs<Core::Ui::Text>("TimeText");
    refillCostText = WidgetAs<Core::Ui::Text>("RefillCostText");
    refillButton = WidgetAs<Core::AnimatedButton>("RefillButton");
    freeLifeButton = WidgetAs<Core::AnimatedButton>("FreeLifeButton");
    if (refillButton) {
        refillButton->onClick.Add([this] {
            // The buttons are wired before OnStart creates the model, and without a manager it is
            // never created, so a press may find none.
            if (model) {
                model->PressRefill();
            }
        });
    }
    if (freeLifeButton) {
        freeLifeButton->onClick.Add([this] {
            if (model) {
                model->PressFreeLife();
            }
        });
    }
    if (auto* close = WidgetAs<Core::AnimatedButton>("CloseButton")) {
        close->onClick.Add([this] { Close(); });
    }
}

void BuyLivesPopup::OnStart()
{
    Popup::OnStart();
    Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance;
    if (!manager || !manager->livesSystem || !manager->coinsSystem) {
        return; // nothing to show without the manager; the close button still works
    }
    model = std::make_unique<Common::BuyLivesPopupModel>(*manager->livesSystem, *manager->coinsSystem);
    // Both listeners are added before Start, so nothing the model raises while starting is missed.
    // The Show below fills the view even if Start raises nothing.
    model->onChanged.Add([this] { Show(); });
    model->onCloseRequested.Add([this] { Close(); });
    model->Start();
    Show();
}

void BuyLivesPopup::Show()
{
    if (!model) {
        return;
    }
    for (int index = 0; index < Common::BuyLivesPopupModel::LifeIcons; ++index) {
        if (lifeIcons[index]) {
            // With 3 full icons, indexes 0 to 2 show a full heart and the rest an empty one.
            lifeIcons[index]->image = index < model->FullLifeIcons() ? "UI/HeartFull" : "UI/HeartEmpty";
        }
    }
    if (timeText) {
        timeText->text = model->TimeToNextLifeText();
    }
    if (refillCostText) {
        refillCostText->text = model->RefillCostText();
    }
    if (refillButton) {
        refillButton->image = model->RefillButtonEnabled() ? "UI/Button" : "UI/ButtonDisabled";
        refillButton->SetInteractable(model->RefillButtonEnabled());
    }
    if (freeLifeButton) {
        freeLifeButton->SetActive(model->FreeLifeButtonVisible());
    }
}

void RegisterBuyLivesPopup()
{
    Core::RegisterPopupClass<BuyLivesPopup>("BuyLivesPopup");
}

} // namespace Cordelo::Game::Popups
