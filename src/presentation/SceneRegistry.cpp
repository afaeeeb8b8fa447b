/*
 * Keeps a table of scene factories by name and swaps the running loop's scene for a newly built
 * one. Loading looks up the factory, builds the new top node, and only then clears the old scene,
 * resets the UI state, attaches the node and starts it. The table and the name of the loaded scene
 * are shared by the whole process, and nothing here locks them.
 */
#include "presentation/SceneRegistry.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "presentation/BaseScene.h"

#include <exception>
#include <map>

namespace Cordelo::Core {

namespace {

// Created on first use, so a registration made during static initialisation finds the table ready.
// std::less<> lets a string_view be looked up without making a string.
std::map<std::string, SceneRegistry::Factory, std::less<>>& Factories()
{
    static std::map<std::string, SceneRegistry::Factory, std::less<>> factories;
    return factories;
}

std::string& LoadedName()
{
    static std::string name;
    return name;
}

} // namespace

void SceneRegistry::Register(std::string sceneName, Factory factory)
{
    Factories()[std::move(sceneName)] = std::move(factory);
}

bool SceneRegistry::IsRegistered(std::string_view sceneName)
{
    return Factories().find(sceneName) != Factories().end();
}

SceneRegistry::Factory SceneRegistry::FactoryOf(std::string_view sceneName)
{
    // Returns a copy, so a wrapper can hold the earlier factory and register itself under the same
    // name without calling itself.
    auto found = Factories().find(sceneName);
    return found == Factories().end() ? Factory{} : found->second;
}

std::vector<std::string> SceneRegistry::Names()
{
    std::vector<std::string> names;
    for (const auto& entry : Factories()) {
        names.push_back(entry.first);
    }
    return names;
}

void SceneRegistry::Clear()
{
    Factories().clear();
    LoadedName().clear();
}

bool SceneRegistry::Load(std::string_view sceneName)
{
    GameLoop* loop = GameLoop::Current();
    if (!loop) {
        Log::Error("Scenes: cannot load \"" + std::string(sceneName) + "\" without a running game loop");
        return false;
    }
    auto found = Factories().find(sceneName);
    if (found == Factories().end()) {
        Log::Error("Scenes: no scene is registered under \"" + std::string(sceneName) + "\"; the current scene stays");
        return false;
    }
    // Built before the old scene goes, so a failing factory leaves the player where they were.
    std::unique_ptr<Node> built;
    try {
        // An empty Factory throws std::bad_function_call here, which is caught and logged like any
        // other failed build.
        built = found->second();
    } catch (const std::exception& error) {
        Log::Error("Scenes: building \"" + std::string(sceneName) + "\" failed (" + error.what() + ")");
        return false;
    }
    if (!built) {
        Log::Error("Scenes: the factory of \"" + std::string(sceneName) + "\" made nothing");
        return false;
    }
    loop->ClearScene();
    // The old scene's controls go at the end of the frame; no press or focus may outlive them.
    Ui::UiSystem::Instance().Reset();
    Node& added = loop->SceneRoot().AddChild(std::move(built));
    // Set before Start runs, so a scene that asks for the current name while starting gets its
    // own.
    LoadedName() = std::string(sceneName);
    // A top node that isn't a BaseScene is still attached, but gets no first control and no Start
    // call.
    if (auto* scene = dynamic_cast<BaseScene*>(&added)) {
        // The reset above also forgot the first control the new scene chose while it was built.
        if (auto* first = dynamic_cast<Ui::Selectable*>(scene->firstSelected)) {
            Ui::UiSystem::Instance().SetFirstSelected(first);
        }
        try {
            scene->Start();
        } catch (const std::exception& error) {
            // The old scene has already been cleared, so there is nothing to go back to: the new
            // one stays and the load still counts as done.
            Log::Error("Scenes: starting \"" + std::string(sceneName) + "\" failed (" + error.what() + ")");
        }
    }
    return true;
}

const std::string& SceneRegistry::CurrentSceneName()
{
    return LoadedName();
}

} // namespace Cordelo::Core
