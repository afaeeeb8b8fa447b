#pragma once
// The way back, the same in every scene: Escape, a controller's B (Circle), its start and back
// buttons, and a phone's back button (which arrives as Escape) close the popup in front; with no
// popup open, the scene's own back runs (onBack): the game pauses, the map opens its settings,
// the title screen asks whether to quit.
//
//   auto& navigation = AttachNavigation(scene);     // the actions' adapter and the manager
//   navigation.onBack.Add([&scene] { scene.OnBackButtonPressed(); });
//
// While navigation is switched off (the board has the controller and no popup is open), Cancel
// raises onBackDisabled instead, for the scene to use as it likes.

#include "engine/Event.h"
#include "engine/Node.h"

namespace Cordelo::Core {
class BaseScene;
}

namespace Cordelo::Game::Actions {

class NavigationManager final : public Core::Node {
public:
    /// The manager of the scene now loaded, or null.
    static NavigationManager* instance;

    explicit NavigationManager(Core::BaseScene& scene);
    ~NavigationManager() override;

    /// The scene whose popups are closed.
    Core::BaseScene* baseScene = nullptr;
    Core::Event<> onBack;
    Core::Event<> onBackDisabled;
    /// Whether popups and menus take the navigation actions; also switches the UI's focus
    /// navigation, so the board's keys do not walk the focus through the HUD behind it.
    bool enableNavigation = true;
    void SetNavigationEnabled(bool enabled);

    /// What one Cancel does: onBackDisabled while navigation is off; else the front popup's
    /// back (Popup::HandleBack), or onBack when no popup is open.
    void Cancel();
    /// Cancel when the navigation actions' Cancel was pressed this frame.
    void Update(float deltaTime) override;
};

/// Gives a scene its navigation actions' adapter and its navigation manager (children of the
/// scene, so they live and go with it); returns the manager.
NavigationManager& AttachNavigation(Core::BaseScene& scene);

} // namespace Cordelo::Game::Actions
