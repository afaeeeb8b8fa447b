/*
 * Decorates a scene factory: the registered one is fetched, wrapped and registered again under the
 * same name, so building a scene also builds its input nodes.
 */
#include "input/SceneInput.h"

#include "engine/Log.h"
#include "input/GameModuleActions.h"
#include "input/NavigationManager.h"
#include "level/GameScene.h"
#include "presentation/SceneRegistry.h"

namespace Cordelo::Game::Actions {

void RegisterGameSceneInput()
{
    Core::SceneRegistry::Factory built = Core::SceneRegistry::FactoryOf("GameScene");
    if (!built) {
        Core::Log::Error("Controller input: no \"GameScene\" is registered to add the controls to");
        return;
    }
    // The earlier factory is captured by value, because the name now leads to this lambda and
    // looking it up in here would recurse.
    Core::SceneRegistry::Register("GameScene", [built] {
        std::unique_ptr<Core::Node> node = built();
        if (auto* scene = dynamic_cast<Scenes::GameScene*>(node.get())) {
            scene->CreateChild<GameModuleActionAdapter>();
            NavigationManager& navigation = AttachNavigation(*scene);
            navigation.onBack.Add([scene] { scene->OnPauseButtonPressed(); });
        }
        return node;
    });
}

} // namespace Cordelo::Game::Actions
