/*
 * Decides whether the level being played gets a tutorial, and opens it. The board's onStart leads
 * to OnGameStarted, which asks HasPendingTutorial, locks the board and opens the popup with a copy
 * of the chain. ChainFor remembers the result for the current level, so repeated questions do not
 * load it again. If the popup is missing or of the wrong class, the board's CompleteTutorial is
 * called so that its delayed start still runs.
 */
#include "tutorial/TutorialManager.h"

#include "data/JsonSerializer.h"
#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "presentation/SceneRegistry.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialPopup.h"

namespace Cordelo::Game::Tutorial {

namespace {
constexpr std::string_view TutorialPopupPath = "Popups/TutorialPopup";
} // namespace

std::string TutorialResourcePath(int levelId)
{
    return "Tutorials/" + std::to_string(levelId);
}

std::optional<Common::TutorialChain> LoadTutorialChain(int levelId)
{
    const std::string path = TutorialResourcePath(levelId);
    // A level without a chain is an ordinary case, so nothing is logged, unlike the two failures
    // below.
    if (!Core::Resources::Exists(path)) {
        return std::nullopt;
    }
    const auto text = Core::Resources::LoadText(path);
    if (!text) {
        Core::Log::Error(path + ": the chain cannot be read; the level plays without its tutorial");
        return std::nullopt;
    }
    auto read = Common::JsonSerializer{}.ReadTutorialChain(path, *text);
    if (!read) {
        Core::Log::Error(read.error + "; the level plays without its tutorial");
        return std::nullopt;
    }
    return std::move(*read.value);
}

TutorialManager::TutorialManager(Scenes::GameScene& scene) : Core::Node("TutorialManager"), gameScene(scene), sceneLife(&scene)
{
    gameScene.SetTutorial(this);
    // The scene's board must already exist when the manager is constructed.
    startListener = gameScene.gameBoard->onStart.Add([this] { OnGameStarted(); });
}

TutorialManager::~TutorialManager()
{
    // Leaving the scene: the board may already be gone, and the scene's token says so.
    if (sceneLife.Get()) {
        // Undoes both registrations of the constructor; the listener captures this object and must
        // not outlive it on a living board.
        gameScene.SetTutorial(nullptr);
        gameScene.gameBoard->onStart.Remove(startListener);
    }
}

bool TutorialManager::HasTutorial(int levelId)
{
    return Core::Resources::Exists(TutorialResourcePath(levelId)) &&
           !Common::ReadTutorialCompleted(Core::PreferenceStore::Instance(), levelId);
}

const Common::TutorialChain* TutorialManager::ChainFor(int levelId)
{
    if (loadedLevel != levelId) {
        // Noted before loading, so a chain that fails to read or fit is not tried again for the
        // same level.
        loadedLevel = levelId;
        chain = LoadTutorialChain(levelId);
        if (chain) {
            const std::string fault = CheckChainAgainstBoard(TutorialResourcePath(levelId), *chain, *gameScene.gameBoard);
            if (!fault.empty()) {
                Core::Log::Error(fault + "; the level plays without its tutorial");
                chain.reset();
            }
        }
    }
    // Points into the cached member, so it holds only until a different level is asked for.
    return chain ? &*chain : nullptr;
}

bool TutorialManager::HasPendingTutorial(int levelId)
{
    // HasTutorial goes first, so a completed level does not load its chain.
    isAvailable = HasTutorial(levelId) && ChainFor(levelId) != nullptr;
    return isAvailable;
}

void TutorialManager::OnGameStarted()
{
    const int levelId = gameScene.CurrentLevel().id;
    if (!HasPendingTutorial(levelId)) {
        return;
    }
    if (!Core::Resources::Exists(TutorialPopupPath)) {
        Core::Log::Error(std::string(TutorialPopupPath) + ": no tutorial overlay; level " + std::to_string(levelId) +
                         " starts without its tutorial");
        gameScene.gameBoard->CompleteTutorial();
        return;
    }
    // Nothing is swapped in the frames before the overlay's first step restricts the board.
    gameScene.gameBoard->DisableAllTiles();
    // Copied because the popup takes its chain over while the cache stays in use. The pointer
    // cannot be null here, as HasPendingTutorial has just checked the same level.
    Common::TutorialChain copy = *ChainFor(levelId);
    gameScene.OpenPopup<TutorialPopup>(
        std::string(TutorialPopupPath),
        [this, copy = std::move(copy), levelId](TutorialPopup* popup) mutable {
            if (popup) {
                popup->SetChain(gameScene, std::move(copy), levelId);
            } else {
                Core::Log::Error(std::string(TutorialPopupPath) + ": not a tutorial overlay; level " + std::to_string(levelId) +
                                 " starts without its tutorial");
                // No controller exists on this path to lift the lock set above, so it is lifted
                // here.
                gameScene.gameBoard->EnableAllTiles();
                gameScene.gameBoard->CompleteTutorial();
            }
        },
        false, 0.0);
}

void RegisterTutorial()
{
    Core::RegisterPopupClass<TutorialPopup>("TutorialPopup");
    // Uses the game scene's own name, so this factory has to be the later registration.
    Core::SceneRegistry::Register("GameScene", [] {
        auto scene = std::make_unique<Scenes::GameScene>();
        // The manager's constructor reads the scene's board at once, so GameScene has to have it
        // by the end of its own constructor.
        scene->CreateChild<TutorialManager>(*scene);
        return scene;
    });
}

} // namespace Cordelo::Game::Tutorial
