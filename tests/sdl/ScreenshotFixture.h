#pragma once
// The game on the offscreen software renderer, as the screenshot tests drive it, and the picture
// they probe.
//
//   OffscreenGame game;                    // in a fixture's SetUp:
//   game.Start({ScreenSize{1080, 1920}});  //   platform, renderer, store, clock and scenes
//   game.Run(1.0);                          // whole frames, nothing drawn
//   const Screenshot shot = game.Shoot("LevelScene");
//   EXPECT_GT(shot.Average(button->ScreenRect()).g, ...);
//
// Every picture is also written under the test program's scratch folder for a person to look at.
// The probes look where the layout says a thing is (a widget's ScreenRect, a board cell's centre)
// and check what a fault there would change: a colour, a panel, the ink of a text.

#include "engine/GameLoop.h"
#include "engine/Math.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

namespace Cordelo::Core::Ui {
class Text;
} // namespace Cordelo::Core::Ui

namespace Cordelo::Game::Scenes {
class GameScene;
class LevelScene;
} // namespace Cordelo::Game::Scenes

namespace Cordelo::Testing {

/// The average red, green and blue of a pixel or of a part of a picture.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    int Sum() const { return r + g + b; }
    /// The sum of the channels' differences: 0 for the same colour, 765 from black to white.
    int DistanceTo(Rgb other) const;
};

/// A written screenshot read back for probing. Points and rectangles are in screen pixels and are
/// clamped to the picture, so a probe next to an edge never reads outside it.
class Screenshot {
public:
    Screenshot() = default;
    explicit Screenshot(const std::string& path);
    Screenshot(Screenshot&& other) noexcept;
    Screenshot& operator=(Screenshot&& other) noexcept;
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;
    ~Screenshot();

    bool Loaded() const { return surface != nullptr; }
    int Width() const;
    int Height() const;
    const std::string& Path() const { return path; }

    Rgb At(int x, int y) const;
    Rgb At(Core::Vec2 point) const { return At(int(point.x), int(point.y)); }
    /// The average colour inside a rectangle.
    Rgb Average(const Core::PixelRect& rect) const;
    /// The share of a rectangle's pixels that pass a test of their colour.
    double Share(const Core::PixelRect& rect, const std::function<bool(Rgb)>& test) const;
    /// The share of a rectangle's pixels within `tolerance` (channel differences summed) of a colour.
    double ShareNear(const Core::PixelRect& rect, Rgb colour, int tolerance = 60) const;
    /// The share of a rectangle's pixels that differ plainly from the same pixels of another shot.
    double ShareChangedFrom(const Screenshot& other, const Core::PixelRect& rect) const;
    /// How many plainly different colours the rectangle holds (steps of 32 per channel): a flat or
    /// missing drawing has one or two, a drawn candy, icon or text many.
    int ColourCount(const Core::PixelRect& rect) const;

private:
    std::string path;
    SDL_Surface* surface = nullptr;
};

/// A rectangle's middle part: `fraction` of its width and height around its centre.
Core::PixelRect Middle(const Core::PixelRect& rect, float fraction);
/// A square of `side` pixels centred on a point.
Core::PixelRect Around(Core::Vec2 point, float side);
/// Whether a rectangle lies on a screen of this size (a pixel of rounding allowed).
bool OnScreen(const Core::PixelRect& rect, Core::ScreenSize screen);

/// The colour as a picture holds it.
Rgb ToRgb(Core::Color colour);

/// The share of a text's box drawn in the text's colour or its outline's: a text that is not
/// drawn, drawn elsewhere or in the colour of what is under it leaves next to none.
double InkShare(const Screenshot& shot, const Core::Ui::Text& text);

/// A popup's pale panel fills the middle of its box on the screen and, where there is room beside
/// the box, the scene there is dimmed behind it.
::testing::AssertionResult PanelShownAt(const Screenshot& shot, const Core::PixelRect& box);

/// Which scenes and popups a test's game knows.
enum class GameParts {
    /// The title screen, the map, level play and its popups; no tutorial, so a level starts at once.
    LevelPlay,
    /// Level play with the tutorial's chains and overlay.
    LevelPlayWithTutorial,
    /// Every scene and popup the game registers.
    WholeGame,
};

/// What to start.
struct OffscreenGameOptions {
    OffscreenGameOptions() = default;
    OffscreenGameOptions(Core::ScreenSize size) : screen(size) {}

    Core::ScreenSize screen;
    /// A language code to switch to ("jaJP"); empty keeps the default language.
    std::string language;
    GameParts parts = GameParts::LevelPlay;
    /// Whether the run's services (the manager, sound, music, the banner) start as in the game.
    bool runServices = false;
    std::uint64_t seed = 11;
};

/// The game on the offscreen renderer, with a memory store, the seeded generator and a fixed wall
/// clock; torn down with the object.
class OffscreenGame {
public:
    OffscreenGame() = default;
    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;
    ~OffscreenGame();

    /// Sets everything up; false (with a test failure) when the media or the renderer cannot start.
    bool Start(const OffscreenGameOptions& options);

    /// Runs whole frames without drawing, as the game's --screenshot does before its one frame.
    void Run(double seconds);
    /// Draws one frame, writes it as NAME-<language>-<W>x<H>.png and reads it back; the picture has
    /// the screen's size and is not one flat colour, or the test fails.
    Screenshot Shoot(const std::string& name);

    /// Level `level` started from the map's choice, past its goals popup; the game has started
    /// unless `expectStarted` is false (a tutorial holds it).
    Game::Scenes::GameScene& StartLevel(int level, bool expectStarted = true);
    /// The map with `nextLevel` the level to play next.
    Game::Scenes::LevelScene* OpenMap(int nextLevel);
    /// The screen point of a board cell's centre.
    Core::Vec2 CellOnScreen(const Game::Scenes::GameScene& game, int x, int y) const;

    Core::GameLoop& Loop() { return *loop; }
    Core::ScreenSize Screen() const { return options.screen; }

private:
    OffscreenGameOptions options;
    std::unique_ptr<Core::GameLoop> loop;
    std::function<void()> draw;
    bool started = false;
};

} // namespace Cordelo::Testing
