/*
 * Shows one tip at a time on a strip in the current scene's banner slot. The node hangs under the
 * loop's persistent root, while the strip is a child of the scene's slot and is looked up by name
 * on each update. ShowBanner and HideBanner only set a flag, which the next Update turns into a
 * strip shown or hidden.
 */
#include "progression/TipBanner.h"

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"

namespace Cordelo::Game::UI {

using Core::Color;
namespace Ui = Core::Ui;

TipBanner* TipBanner::current = nullptr;

const std::vector<TipBanner::Tip>& TipBanner::Tips()
{
    static const std::vector<Tip> tips{
        {"Tip.Four", "Line up four candies for a striped candy"},
        {"Tip.Shape", "An L or T shape makes a wrapped candy"},
        {"Tip.Five", "Five in a row make a colour bomb"},
        {"Tip.Combo", "Swap two special candies for a combo"},
        {"Tip.Wheel", "Spin the wheel every day for free rewards"},
    };
    return tips;
}

TipBanner& TipBanner::Create(Core::GameLoop& loop)
{
    if (current) {
        return *current;
    }
    return loop.PersistentRoot().CreateChild<TipBanner>();
}

TipBanner::TipBanner() : Node("TipBanner")
{
    current = this;
    Common::AdManager::SetBannerService(this);
    SetUpdateEnabled(true);
}

TipBanner::~TipBanner()
{
    // Only the banner still registered withdraws; one replaced by a later banner leaves its
    // successor's registration alone.
    if (current == this) {
        current = nullptr;
        Common::AdManager::SetBannerService(nullptr);
    }
}

Core::Node* TipBanner::Strip() const
{
    Core::BaseScene* scene = Core::BaseScene::Current();
    Core::Node* slot = scene ? scene->Find("BannerSlot") : nullptr;
    return slot ? slot->Find("Banner") : nullptr;
}

void TipBanner::Update(float deltaTime)
{
    // The tips' clock runs on even while the strip is hidden or the scene has no slot.
    tipTime += deltaTime;
    if (tipTime >= TipSeconds) {
        // Starting again from zero drops the overshoot, so one long frame moves on by a single
        // tip. After the fifth tip, (4 + 1) % 5 gives the first again.
        tipTime = 0.0;
        tipIndex = (tipIndex + 1) % int(Tips().size());
    }
    Core::BaseScene* scene = Core::BaseScene::Current();
    auto* slot = scene ? dynamic_cast<Ui::Widget*>(scene->Find("BannerSlot")) : nullptr;
    if (!slot) {
        return;
    }
    auto* strip = dynamic_cast<Ui::Image*>(slot->Find("Banner"));
    const bool landscape = !Core::Platform::Window().Size().IsPortrait();
    const bool show = wanted && landscape;
    // The strip is built the first time it is to be shown in a slot; after that it is switched on
    // and off.
    if (!strip) {
        if (!show) {
            return;
        }
        strip = &slot->CreateChild<Ui::Image>("Banner", "UI/Banner");
        strip->StretchToParent();
        strip->SetSliced(44.0f, 0.5f);
        auto& label = strip->CreateChild<Ui::Text>("TipText");
        label.StretchToParent();
        label.sizeDelta = {-36.0f, -12.0f};
        label.font = "Text";
        label.fontSize = 30.0f;
        label.color = Color::FromHex(0x6A2A8A);
    }
    strip->SetActive(show);
    if (show) {
        if (auto* label = dynamic_cast<Ui::Text*>(strip->Find("TipText"))) {
            const Tip& tip = Tips()[std::size_t(tipIndex)];
            label->text = Localization::LocalizationManager::Instance().Localize(tip.key, tip.text);
        }
    }
}

} // namespace Cordelo::Game::UI
