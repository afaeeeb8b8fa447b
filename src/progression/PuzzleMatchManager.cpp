#include "progression/PuzzleMatchManager.h"

#include "data/FileUtils.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <cassert>
#include <memory>

namespace Cordelo::Game::Common {

PuzzleMatchManager* PuzzleMatchManager::instance = nullptr;

PuzzleMatchManager& PuzzleMatchManager::Create(Core::GameLoop& loop)
{
    if (instance) {
        return *instance;
    }
    auto& manager = loop.PersistentRoot().CreateChild<PuzzleMatchManager>();
    manager.Start();
    return manager;
}

PuzzleMatchManager::PuzzleMatchManager() : Node("PuzzleMatchManager"), coinsSystem(&coins) {}

PuzzleMatchManager::~PuzzleMatchManager()
{
    // The lives system pays refills from `coins`, a member that goes before the base class deletes
    // the children: delete it here, while the coins still exist.
    if (livesSystem) {
        std::unique_ptr<Node> lives = DetachChild(*livesSystem);
        livesSystem = nullptr;
    }
    if (instance == this) {
        instance = nullptr;
    }
}

void PuzzleMatchManager::Start()
{
    if (instance && instance != this) {
        Destroy();
        return;
    }
    instance = this;
    // Survives scene changes wherever it was made.
    if (Core::GameLoop* loop = Core::GameLoop::Current(); loop && Parent() && Parent() != &loop->PersistentRoot()) {
        SetParent(loop->PersistentRoot());
    }

    if (auto loaded = Core::FileUtils::LoadJsonFile<GameConfiguration>(GameConfigurationPath)) {
        gameConfig = std::move(*loaded.value);
        configurationLoaded = true;
    }

    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    if (configurationLoaded) {
        WriteFirstStartDefaults(store, gameConfig);
    } else {
        // Defaults of 0 lives and 0 coins would be kept for good on a first start; the sound
        // switches do not depend on the file.
        Core::Log::Error("PuzzleMatchManager: no configuration; the lives and coins defaults are not written");
        WriteSoundDefaults(store);
    }

    livesSystem = &CreateChild<LivesSystem>(gameConfig, coins);
    livesSystem->Start();
}

void Loader::Start()
{
    if (PuzzleMatchManager::instance) {
        return;
    }
    Core::GameLoop* loop = Core::GameLoop::Current();
    assert(loop && "a Loader starts inside a running game loop");
    if (loop) {
        PuzzleMatchManager::Create(*loop);
    }
}

} // namespace Cordelo::Game::Common
