#pragma once
// The lives popup: five hearts, the time to the next life, and the refill bought with coins (or a
// free life for a rewarded video). The view of BuyLivesPopupModel.

#include "presentation/Popup.h"
#include "progression/LivesViewModels.h"

#include <memory>

namespace Cordelo::Core {
class AnimatedButton;
namespace Ui {
class Image;
class Text;
} // namespace Ui
} // namespace Cordelo::Core

namespace Cordelo::Game::Popups {

class BuyLivesPopup : public Core::Popup {
public:
    void OnCreate() override;
    void OnStart() override;

    /// Null before the popup starts, or when no application manager runs.
    Common::BuyLivesPopupModel* Model() const { return model.get(); }

private:
    void Show();

    std::unique_ptr<Common::BuyLivesPopupModel> model;
    Core::Ui::Image* lifeIcons[Common::BuyLivesPopupModel::LifeIcons] = {};
    Core::Ui::Text* timeText = nullptr;
    Core::Ui::Text* refillCostText = nullptr;
    Core::AnimatedButton* refillButton = nullptr;
    Core::AnimatedButton* freeLifeButton = nullptr;
};

/// Registers the popup class; once at start-up.
void RegisterBuyLivesPopup();

} // namespace Cordelo::Game::Popups
