/*
 * Runs the game frame by frame without a window and turns chosen frames into PNG files, which are
 * loaded back so that tests can measure their pixels. Start has to succeed first, because Run,
 * Shoot and StartLevel step the loop it creates. It moves the draw callback off that loop into
 * `draw`, so frames stepped by Run paint nothing and Shoot puts the callback back for a single
 * frame. Platform, preference store, random seed, clock, localization and scene registry are
 * process-wide, so one game at a time can own them, and the destructor resets most of them for the
 * next test. The measuring functions share one pixel walk that clips rectangles to the picture.
 */
#include "sdl/ScreenshotFixture.h"

#include "app/GameRegistration.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "data/PreferenceKeys.h"
#include "level/GameScene.h"
#include "level/popups/BoardPopups.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RunSession.h"
#include "tutorial/TutorialManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

namespace Cordelo::Testing {

using Core::PixelRect;

int Rgb::DistanceTo(Rgb other) const { return std::abs(r - other.r) + std::abs(g - other.g) + std::abs(b - other.b); }

// ---------------------------------------------------------------- the picture

Screenshot::Screenshot(const std::string& file) : path(file)
{
    // A failed load or conversion leaves `surface` null. Loaded() then reports false, the size is
    // 0x0 and every pixel reads as black.
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded) {
        // Whatever layout the file decodes to, the copy has four bytes per pixel, which on a
        // little-endian machine lie in memory as red, green, blue, alpha. At() depends on this
        // order.
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
    }
}

// The source is left with a null surface, so its destructor does not free the pixels this object
// now owns.
Screenshot::Screenshot(Screenshot&& other) noexcept
    : path(std::move(other.path)), surface(std::exchange(other.surface, nullptr))
{
}

Screenshot& Screenshot::operator=(Screenshot&& other) noexcept
{
    // Without this check, moving a screenshot onto itself would free the surface and then keep the
    // dangling pointer.
    if (this != &other) {
        if (surface) {
            SDL_FreeSurface(surface);
        }
        path = std::move(other.path);
        surface = std::exchange(other.surface, nullptr);
    }
    return *this;
}

Screenshot::~Screenshot()
{
    if (surface) {
        SDL_FreeSurface(surface);
    }
}

int Screenshot::Width() const { return surface ? surface->w : 0; }
int Screenshot::Height() const { return surface ? surface->h : 0; }

Rgb Screenshot::At(int x, int y) const
{
    if (!surface) {
        return {};
    }
    // Clamping makes a point off the picture read the nearest edge pixel: At(-5, 3) gives the
    // pixel at (0, 3).
    x = std::clamp(x, 0, surface->w - 1);
    y = std::clamp(y, 0, surface->h - 1);
    // Rows are `pitch` bytes apart, which can be more than width * 4 because SDL may pad them.
    const auto* pixel = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {pixel[0], pixel[1], pixel[2]};
}

namespace {

/// Calls `visit` for every pixel of the rectangle that lies on the picture.
template <class Visit>
void ForEachPixel(const Screenshot& shot, const PixelRect& rect, Visit visit)
{
    // Edges are cut to whole pixels, and right and bottom are exclusive: x 10.6 with width 5
    // visits columns 10 to 14. A rectangle wholly off the picture gives an empty range and no
    // visits, so callers have to handle a count of zero.
    const int left = std::max(int(rect.x), 0);
    const int top = std::max(int(rect.y), 0);
    const int right = std::min(int(rect.x + rect.width), shot.Width());
    const int bottom = std::min(int(rect.y + rect.height), shot.Height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            visit(x, y);
        }
    }
}

} // namespace

Rgb Screenshot::Average(const PixelRect& rect) const
{
    long sum[3] = {0, 0, 0};
    long count = 0;
    ForEachPixel(*this, rect, [&](int x, int y) {
        const Rgb pixel = At(x, y);
        sum[0] += pixel.r;
        sum[1] += pixel.g;
        sum[2] += pixel.b;
        ++count;
    });
    // With no pixels visited the divisor becomes 1 and the sums are still 0, so an empty area
    // averages to black instead of dividing by zero.
    count = std::max(count, 1L);
    return {int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)};
}

double Screenshot::Share(const PixelRect& rect, const std::function<bool(Rgb)>& test) const
{
    long passing = 0;
    long count = 0;
    ForEachPixel(*this, rect, [&](int x, int y) {
        passing += test(At(x, y)) ? 1 : 0;
        ++count;
    });
    return count == 0 ? 0.0 : double(passing) / double(count);
}

double Screenshot::ShareNear(const PixelRect& rect, Rgb colour, int tolerance) const
{
    return Share(rect, [colour, tolerance](Rgb pixel) { return pixel.DistanceTo(colour) <= tolerance; });
}

// Both pictures are read at the same coordinates, but the walk is clipped to this one. If the
// other is smaller its edge pixels are repeated, and if it is not loaded it counts as black.
double Screenshot::ShareChangedFrom(const Screenshot& other, const PixelRect& rect) const
{
    long changed = 0;
    long count = 0;
    ForEachPixel(*this, rect, [&](int x, int y) {
        // The limit is on the summed channel differences: 30 in each channel makes 90 and still
        // counts as unchanged, 31, 30 and 30 makes 91 and counts as changed.
        changed += At(x, y).DistanceTo(other.At(x, y)) > 90 ? 1 : 0;
        ++count;
    });
    return count == 0 ? 0.0 : double(changed) / double(count);
}

int Screenshot::ColourCount(const PixelRect& rect) const
{
    std::set<int> colours;
    ForEachPixel(*this, rect, [&](int x, int y) {
        const Rgb pixel = At(x, y);
        // Each channel falls to a step from 0 to 7, and the three steps pack into one number from
        // 0 to 511 like octal digits. Pure red (255, 0, 0) becomes 7 * 64 = 448, and so does (230,
        // 10, 10), so slight shading adds no colours.
        colours.insert((pixel.r / 32) * 64 + (pixel.g / 32) * 8 + pixel.b / 32);
    });
    return int(colours.size());
}

PixelRect Middle(const PixelRect& rect, float fraction)
{
    const float width = rect.width * fraction;
    const float height = rect.height * fraction;
    // Half of what is cut off goes to each side: x 10 and width 100 with fraction 0.8 give x 20
    // and width 80.
    return {rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height};
}

PixelRect Around(Core::Vec2 point, float side) { return {point.x - side * 0.5f, point.y - side * 0.5f, side, side}; }

bool OnScreen(const PixelRect& rect, Core::ScreenSize screen)
{
    return rect.x >= -1.0f && rect.y >= -1.0f && rect.x + rect.width <= float(screen.width) + 1.0f &&
           rect.y + rect.height <= float(screen.height) + 1.0f;
}

// Adding 0.5 before the cut rounds to the nearest step, so 0.5 becomes 128. Channels are expected
// in the range 0 to 1, as nothing is clamped here, and alpha is ignored.
Rgb ToRgb(Core::Color colour) { return {int(colour.r * 255.0f + 0.5f), int(colour.g * 255.0f + 0.5f), int(colour.b * 255.0f + 0.5f)}; }

double InkShare(const Screenshot& shot, const Core::Ui::Text& text)
{
    const Rgb fill = ToRgb(text.color);
    // An outline of no width or full transparency is not drawn, so its colour must not count as
    // ink; otherwise a background that happens to match it would pass for text.
    const bool outlined = text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f;
    const Rgb outline = ToRgb(text.outlineColor);
    return shot.Share(text.ScreenRect(), [&](Rgb pixel) {
        return pixel.DistanceTo(fill) <= 60 || (outlined && pixel.DistanceTo(outline) <= 60);
    });
}

::testing::AssertionResult PanelShownAt(const Screenshot& shot, const PixelRect& box)
{
    // The panels are pale (every channel above about 215) under their texts and buttons.
    const double pale = shot.Share(Middle(box, 0.8f), [](Rgb pixel) { return pixel.Sum() > 650; });
    // The limit is well below 1 because texts and buttons cover part of the panel.
    if (pale < 0.4) {
        return ::testing::AssertionFailure() << "only " << int(pale * 100.0) << "% of the panel's box is pale";
    }
    const float middleY = box.y + box.height * 0.5f;
    // One point is probed 12 pixels outside each side at half height. A point off the picture is
    // skipped, since At() would clamp it onto the edge and might read the panel itself. For a box
    // as wide as the screen, only the pale share is checked.
    for (const float x : {box.x - 12.0f, box.x + box.width + 12.0f}) {
        if (x >= 0.0f && x < float(shot.Width())) {
            const Rgb beside = shot.At(Core::Vec2{x, middleY});
            if (beside.Sum() >= 300) {
                return ::testing::AssertionFailure() << "the scene beside the panel (" << int(x) << "," << int(middleY)
                                                     << ") is not dimmed: " << beside.r << "," << beside.g << "," << beside.b;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- the game

bool OffscreenGame::Start(const OffscreenGameOptions& wanted)
{
    options = wanted;
    if (!Core::Sdl::InitializeMedia()) {
        ADD_FAILURE() << "the SDL media layer does not start";
        return false;
    }
    Core::Platform::ResetToHeadless(options.screen);
    auto renderer = Core::Sdl::CreateOffscreenRenderer(options.screen);
    if (!renderer) {
        ADD_FAILURE() << "no offscreen renderer";
        return false;
    }
    Core::Platform::SetRenderer(std::move(renderer));
    // From here on the destructor undoes the setup; after an earlier failure it returns at once.
    started = true;
    // A fresh store in memory keeps saved progress from leaking between tests. Together with the
    // fixed seed and clock below, it gives each run the same starting state.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
    Core::Resources::ClearOverlays();
    Core::Random::SetSeed(options.seed);
    Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
    auto& localization = Localization::LocalizationManager::Instance();
    localization.Reset();
    if (!options.language.empty()) {
        localization.Initialize("Localization", "enUS", Localization::LocalizationManager::GameLanguages(),
                                Localization::SystemLanguage::English);
    }
    // Scenes left by an earlier test are dropped before the chosen set is registered.
    Core::SceneRegistry::Clear();
    switch (options.parts) {
    case GameParts::LevelPlay:
    case GameParts::LevelPlayWithTutorial:
        Game::Scenes::RegisterHomeScene();
        Game::Scenes::RegisterLevelScene();
        Game::Scenes::RegisterGameScene();
        if (options.parts == GameParts::LevelPlayWithTutorial) {
            Game::Tutorial::RegisterTutorial();
        }
        Game::Popups::RegisterBoardPopups();
        Game::Common::RunSession::Install();
        break;
    case GameParts::WholeGame: Game::RegisterGameScenesAndPopups(); break;
    }
    loop = std::make_unique<Core::GameLoop>();
    Core::ConnectLoopToPlatform(*loop);
    draw = std::move(loop->onDraw);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly to make
    // sure that later steps do not draw.
    loop->onDraw = nullptr;
    loop->Step(0.0);
    if (options.runServices) {
        Game::StartRunServices(*loop);
    }
    // Last, so that nothing started above puts the first-start language back.
    if (!options.language.empty()) {
        localization.SetLanguage(options.language);
    }
    return true;
}

OffscreenGame::~OffscreenGame()
{
    if (!started) {
        return;
    }
    // The loop goes first, while the scene registry, UI system and platform are still in place.
    loop.reset();
    Core::SceneRegistry::Clear();
    Core::WallClock::SetFixed(std::nullopt);
    Localization::LocalizationManager::Instance().Reset();
    Core::Ui::UiSystem::Instance().Reset();
    Core::Resources::ClearOverlays();
    Core::Platform::ResetToHeadless();
}

void OffscreenGame::Run(double seconds)
{
    // Rounded to the nearest frame: 1.0 second is 60 frames and 0.8 is 48. Less than half a
    // frame's time runs nothing.
    const int frames = int(seconds * 60.0 + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
        loop->Step(1.0 / 60.0);
    }
}

Screenshot OffscreenGame::Shoot(const std::string& name)
{
    // The callback is copied, not moved, so that further shots can use it. The drawn step also
    // advances the game by a sixtieth of a second.
    loop->onDraw = draw;
    loop->Step(1.0 / 60.0);
    loop->onDraw = nullptr;
    std::string path = ::testing::TempDir() + name;
    if (!options.language.empty()) {
        path += "-" + options.language;
    }
    // Language and size are part of the name, so variants of one shot do not overwrite each other:
    // "Map" in jaJP at 1080x1920 becomes Map-jaJP-1080x1920.png.
    path += "-" + std::to_string(options.screen.width) + "x" + std::to_string(options.screen.height) + ".png";
    if (!Core::Platform::Renderer().SaveScreenshot(path)) {
        ADD_FAILURE() << "cannot write " << path;
        return {};
    }
    std::printf("screenshot: %s\n", path.c_str());
    Screenshot shot(path);
    if (!shot.Loaded()) {
        ADD_FAILURE() << "cannot read " << path << ": " << IMG_GetError();
        return shot;
    }
    EXPECT_EQ(shot.Width(), options.screen.width) << name;
    EXPECT_EQ(shot.Height(), options.screen.height) << name;
    // Counted over the whole picture in coarse colour steps, so at least nine clearly different
    // colours are needed. The check does not stop the test, and the shot is returned either way.
    EXPECT_GT(shot.ColourCount({0.0f, 0.0f, float(shot.Width()), float(shot.Height())}), 8) << name << " looks blank";
    return shot;
}

Game::Scenes::GameScene& OffscreenGame::StartLevel(int level, bool expectStarted)
{
    // The level choice is stored before the scene is loaded, so it is already in place when
    // GameScene starts up.
    Game::Common::PuzzleMatchManager::Create(*loop).lastSelectedLevel = level;
    EXPECT_TRUE(Core::SceneRegistry::Load("GameScene"));
    auto* game = dynamic_cast<Game::Scenes::GameScene*>(Core::BaseScene::Current());
    EXPECT_NE(game, nullptr);
    Run(Game::Scenes::LevelPlay::GoalsPopupTime + 0.8);
    if (expectStarted) {
        EXPECT_TRUE(game->gameStarted);
    }
    return *game;
}

Game::Scenes::LevelScene* OffscreenGame::OpenMap(int nextLevel)
{
    // Written to the store before the map loads, so the scene finds it there from the start. The
    // result is null if the current scene is not a LevelScene.
    Core::PreferenceStore::Instance().SetInt(Game::Common::PreferenceKeys::NextLevel, nextLevel);
    EXPECT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    return dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
}

Core::Vec2 OffscreenGame::CellOnScreen(const Game::Scenes::GameScene& game, int x, int y) const
{
    // The projection uses the same screen size the renderer was created with, so the point can be
    // passed straight to the probes of a shot.
    return Core::Camera::Main().WorldToScreenPoint(game.gameBoard->TilePosition(x, y), options.screen);
}

} // namespace Cordelo::Testing
