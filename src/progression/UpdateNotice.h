#pragma once
// The title screen's offer of a new version of the game: a button reading "A new version is
// ready", shown once the platform holds a newer build ready (Core::UpdateOffer), also when that
// happens while the title screen is open. A tap restarts the game into the new build. Only the
// title screen carries it, so a level in play never has its files swapped under it.

#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "presentation/AnimatedButton.h"

namespace Cordelo::Game::Scenes {

class UpdateNotice final : public Core::Ui::Widget {
public:
    UpdateNotice();

    /// Shows the button while a new build is ready, hides it otherwise.
    void Update(float deltaTime) override;

    /// Named "UpdateButton"; hidden until a new build is ready.
    Core::AnimatedButton* button = nullptr;

private:
    void Refresh();
    void LinkNavigation();
    Core::Ui::Text* titleText = nullptr;
    Core::Ui::Text* hintText = nullptr;
};

} // namespace Cordelo::Game::Scenes
