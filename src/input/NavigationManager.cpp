/*
 * Polls the navigation Cancel action each frame and routes it by state: to the front popup, to the
 * scene's own back, or to the event for switched-off navigation. The adapter that owns the action
 * is reached through its static pointer, and without it the frame passes with no Cancel.
 */
#include "input/NavigationManager.h"

#include "engine/ui/UiSystem.h"
#include "input/NavigationModuleActions.h"
#include "presentation/BaseScene.h"

namespace Cordelo::Game::Actions {

NavigationManager* NavigationManager::instance = nullptr;

NavigationManager::NavigationManager(Core::BaseScene& scene) : Node("NavigationManager"), baseScene(&scene)
{
    instance = this;
    SetUpdateEnabled(true);
}

NavigationManager::~NavigationManager()
{
    if (instance == this) {
        instance = nullptr;
    }
}

void NavigationManager::SetNavigationEnabled(bool enabled)
{
    enableNavigation = enabled;
    // Both flags change together here; writing enableNavigation directly would leave the UI's
    // focus navigation as it was.
    Core::Ui::UiSystem::Instance().navigationEnabled = enabled;
}

void NavigationManager::Cancel()
{
    if (!enableNavigation) {
        onBackDisabled.Raise();
        return;
    }
    if (baseScene && baseScene->IsPopupOpen()) {
        if (Core::Popup* front = baseScene->GetCurrentPopup()) {
            front->HandleBack();
        }
        // An open popup uses up the press even when no front popup is found, so onBack never runs
        // behind one.
        return;
    }
    onBack.Raise();
}

void NavigationManager::Update(float deltaTime)
{
    Node::Update(deltaTime);
    // The previous scene's manager lives on until the end of the frame that replaced it.
    if (instance != this) {
        // Without this, one press could go back in both scenes.
        return;
    }
    NavigationModuleActionAdapter* adapter = NavigationModuleActionAdapter::instance;
    if (adapter && adapter->actions && adapter->actions->Cancel.WasPressedThisFrame()) {
        Cancel();
    }
}

NavigationManager& AttachNavigation(Core::BaseScene& scene)
{
    scene.CreateChild<NavigationModuleActionAdapter>();
    return scene.CreateChild<NavigationManager>(scene);
}

} // namespace Cordelo::Game::Actions
