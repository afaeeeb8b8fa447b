#pragma once
// Scenes by name: each scene ("HomeScene", "LevelScene", "GameScene") registers a factory that
// builds its nodes; loading a scene replaces the current scene root and builds the new one.
//
//   SceneRegistry::Register("GameScene", [] { return std::make_unique<GameScene>(); });
//   SceneRegistry::Load("GameScene");   // or through Transition::LoadLevel for the fade

#include "engine/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class SceneRegistry {
public:
    /// Builds a scene's top node, usually its BaseScene controller with everything under it.
    using Factory = std::function<std::unique_ptr<Node>()>;

    /// Registers or replaces the factory of a scene name.
    static void Register(std::string sceneName, Factory factory);
    static bool IsRegistered(std::string_view sceneName);
    /// The factory registered under a name, or an empty one; lets a layer above a scene wrap it
    /// (add its own nodes to every scene that factory builds).
    static Factory FactoryOf(std::string_view sceneName);
    static std::vector<std::string> Names();
    /// Forgets every factory (tests).
    static void Clear();

    /// Replaces the current scene of the running loop: clears the scene root (the old nodes go at the
    /// end of the frame), builds the named scene under the new root and starts its controller. An
    /// unknown name, or a factory that throws or makes nothing, is logged and the current scene stays.
    static bool Load(std::string_view sceneName);
    /// The name of the scene last loaded; empty before the first load.
    static const std::string& CurrentSceneName();
};

} // namespace Cordelo::Core
