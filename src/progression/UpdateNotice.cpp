#include "progression/UpdateNotice.h"

#include "engine/UpdateOffer.h"
#include "engine/ui/Text.h"
#include "presentation/LocalizationManager.h"

namespace Cordelo::Game::Scenes {

using Core::Color;
namespace Ui = Core::Ui;

UpdateNotice::UpdateNotice() : Widget("UpdateNotice")
{
    SetUpdateEnabled(true);
    StretchToParent();
    button = &CreateChild<Core::AnimatedButton>("UpdateButton", "UI/ButtonBlue");
    // Below the play button, clear of it in portrait and in landscape.
    button->AnchorAt({0.5f, 0.18f}, {720.0f, 170.0f});
    button->pivot = {0.5f, 0.5f};

    auto& title = *(titleText = &button->CreateChild<Ui::Text>("Title"));
    title.AnchorAt({0.5f, 0.64f}, {660.0f, 60.0f});
    title.fontSize = 44.0f;
    title.wrap = false;
    title.color = Color::White();
    title.SetOutline(Color::FromHex(0x1A4F8A), 4.0f);
    auto& hint = *(hintText = &button->CreateChild<Ui::Text>("Hint"));
    hint.AnchorAt({0.5f, 0.31f}, {660.0f, 40.0f});
    hint.font = "Text";
    hint.fontSize = 30.0f;
    hint.wrap = false;
    hint.color = Color::White();

    button->onClick.Add([] { Core::UpdateOffer::Take(); });
    button->SetActive(false);
    Refresh();
}

void UpdateNotice::Update(float deltaTime)
{
    (void)deltaTime;
    Refresh();
    LinkNavigation();
}

void UpdateNotice::LinkNavigation()
{
    // Keyboard and controller players reach the offer from the play button: it goes between the
    // play button and what lay below it. Done in a frame, once the scene has linked its buttons.
    auto* play = Parent() ? dynamic_cast<Core::Ui::Selectable*>(Parent()->Find("PlayButton")) : nullptr;
    const bool shown = button->IsActiveSelf();
    if (play == nullptr || shown == (play->navigation.down == button)) {
        return;
    }
    if (shown) {
        button->navigation.up = play;
        button->navigation.down = play->navigation.down;
        play->navigation.down = button;
    } else {
        play->navigation.down = button->navigation.down;
    }
}

void UpdateNotice::Refresh()
{
    const bool ready = Core::UpdateOffer::IsReady();
    if (button->IsActiveSelf() == ready) {
        return;
    }
    if (ready) {
        // Looked up when shown: the title screen picks the language after building its widgets.
        const auto& localization = Localization::LocalizationManager::Instance();
        titleText->text = localization.Localize("Home.UpdateReady", "A new version is ready");
        hintText->text = localization.Localize("Home.UpdateTap", "Tap to update");
    }
    button->SetActive(ready);
}

} // namespace Cordelo::Game::Scenes
