#pragma once
// The lives and coins bars of the level map: the views of BuyLivesBarModel and BuyCoinsBarModel.
//
//   BuyLivesBar ...... the heart with the lives count, the time to the next life or "Full", and
//                      the plus button that opens the lives popup while lives are short
//   BuyCoinsBar ...... the coin with the balance in the culture's grouping
//
// Each bar draws its own pill, icon and texts inside its rect; the map places the rect. Both bind
// to the application manager's systems in Start and let go of them when destroyed.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "presentation/AnimatedButton.h"
#include "progression/LivesViewModels.h"

#include <memory>
#include <string>

namespace Cordelo::Core {
class BaseScene;
}

namespace Cordelo::Game::UI {

class BuyLivesBar : public Core::Ui::Widget {
public:
    /// The canvas size the bar is drawn for: the heart at the left end, the button at the right.
    static constexpr float Width = 400.0f;
    static constexpr float Height = 130.0f;

    BuyLivesBar();
    ~BuyLivesBar() override;

    /// Shows the manager's lives and follows them; the button opens the lives popup on
    /// `levelScene`. Without a manager the bar shows a dash and its button does nothing.
    void Start(Core::BaseScene& scene);
    /// Null before Start, or when no manager runs.
    Common::BuyLivesBarModel* Model() const { return model.get(); }

    Core::BaseScene* levelScene = nullptr;
    std::string enabledLifeSprite = "UI/Lives";
    std::string disabledLifeSprite = "UI/LivesEmpty";
    std::string enabledButtonSprite = "UI/Plus";
    std::string disabledButtonSprite = "UI/PlusDisabled";
    Core::Ui::Image* lifeImage = nullptr;
    Core::Ui::Text* numLivesText = nullptr;
    Core::Ui::Text* timeToNextLifeText = nullptr;
    /// The button; its picture is the enabled sprite while lives are short.
    Core::AnimatedButton* buttonImage = nullptr;

private:
    void Show();
    void OpenPopup(const std::string& path);

    std::unique_ptr<Common::BuyLivesBarModel> model;
};

class BuyCoinsBar : public Core::Ui::Widget {
public:
    static constexpr float Width = 280.0f;
    static constexpr float Height = 130.0f;

    BuyCoinsBar();
    ~BuyCoinsBar() override;

    /// Shows the manager's balance and follows it; without a manager the bar shows a dash.
    void Start(Core::BaseScene& scene);
    Common::BuyCoinsBarModel* Model() const { return model.get(); }

    Core::BaseScene* levelScene = nullptr;
    Core::Ui::Image* coinImage = nullptr;
    Core::Ui::Text* numCoinsText = nullptr;

private:
    void Show();

    std::unique_ptr<Common::BuyCoinsBarModel> model;
};

/// The font size that fits `text` into a bar's text space of `width` canvas units, from
/// `largest` down: long translations and big balances shrink instead of spilling out.
float FittingFontSize(const std::string& text, float width, float largest);

} // namespace Cordelo::Game::UI
