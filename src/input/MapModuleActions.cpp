/*
 * Binds the map's shortcuts, each to one controller input and one key, and ties the life of that
 * action set to a node. The adapter publishes itself and builds the set from its constructor, by
 * way of OnEnable; disabling destroys the set but leaves the static pointer in place, so a reader
 * has to test both the adapter and its actions.
 */
#include "input/MapModuleActions.h"

#include "engine/Keys.h"

namespace Cordelo::Game::Actions {

using Core::InputBinding;

MapModuleActions::MapModuleActions()
    : Lives(AddAction("Open Lives", {InputBinding::OfButton(Core::ButtonLeftShoulder), InputBinding::OfKey(Core::KeyQ)})),
      Play(AddAction("Play Level", {InputBinding::OfButton(Core::ButtonX), InputBinding::OfKey(Core::KeyF)})),
      Share(AddAction("Share Game", {InputBinding::OfButton(Core::ButtonY), InputBinding::OfKey(Core::Key1)})),
      Spin(AddAction("Spin Wheel", {InputBinding::OfAxisPositive(Core::AxisTriggerLeft), InputBinding::OfKey(Core::Key2)})),
      Ads(AddAction("Watch Ads", {InputBinding::OfButton(Core::ButtonRightStick), InputBinding::OfKey(Core::Key4)}))
{
}

std::vector<std::pair<const Core::InputAction*, const char*>> MapModuleActions::Shortcuts() const
{
    // The pointers lead to actions of this set, so the list must not be kept past the adapter's
    // OnDisable.
    return {{&Lives, "Lives"}, {&Play, "Play"}, {&Share, "Share"}, {&Spin, "Spin"}, {&Ads, "Ads"}};
}

MapModuleActionAdapter* MapModuleActionAdapter::instance = nullptr;

MapModuleActionAdapter::MapModuleActionAdapter() : Node("MapModuleActionAdapter")
{
    // A node made under an active parent is enabled from the start without an enable call.
    OnEnable();
}

MapModuleActionAdapter::~MapModuleActionAdapter()
{
    // Another adapter may have taken the pointer since; only the current holder clears it.
    if (instance == this) {
        instance = nullptr;
    }
}

void MapModuleActionAdapter::OnEnable()
{
    instance = this;
    // A repeated enable keeps the existing set, and with it the pointers readers hold.
    if (!actions) {
        actions = std::make_unique<MapModuleActions>();
    }
}

void MapModuleActionAdapter::OnDisable()
{
    actions.reset();
}

} // namespace Cordelo::Game::Actions
