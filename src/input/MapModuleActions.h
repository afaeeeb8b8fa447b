#pragma once
// The level map's shortcuts: each presses one of the map's buttons (MapManager::PressShortcut).
//
//   if (auto* adapter = MapModuleActionAdapter::instance; adapter && adapter->actions) {
//       if (adapter->actions->Play.WasPressedThisFrame()) { ... }
//   }

#include "engine/InputActions.h"
#include "engine/Node.h"

#include <memory>
#include <utility>
#include <vector>

namespace Cordelo::Game::Actions {

class MapModuleActions final : public Core::ActionSet {
public:
    MapModuleActions();

    Core::InputAction& Lives; ///< "Open Lives": left bumper; Q
    Core::InputAction& Play;  ///< "Play Level": left face button; F
    Core::InputAction& Share; ///< "Share Game": top face button; 1
    Core::InputAction& Spin;  ///< "Spin Wheel": left trigger; 2
    Core::InputAction& Ads;   ///< "Watch Ads": right stick button; 4

    /// The shortcuts in the order they are tried, each with the name MapManager::PressShortcut
    /// knows it by ("Lives", "Play", "Share", "Spin", "Ads").
    std::vector<std::pair<const Core::InputAction*, const char*>> Shortcuts() const;
};

/// Holds the map's actions while it is enabled.
class MapModuleActionAdapter final : public Core::Node {
public:
    static MapModuleActionAdapter* instance;

    MapModuleActionAdapter();
    ~MapModuleActionAdapter() override;
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<MapModuleActions> actions;
};

} // namespace Cordelo::Game::Actions
