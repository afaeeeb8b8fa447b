#pragma once
// A walk through every screen of the game: each scene, and each popup template opened on the
// scene it belongs to, in one language at one screen size. The gallery draws the stops onto one
// contact sheet; the layout check measures every text and widget of each stop.

#include "engine/GameLoop.h"
#include "engine/Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace Cordelo::Tools {

struct TourStop {
    std::string name;  ///< "HomeScene", or a popup's template path ("Popups/WinPopup")
    std::string scene; ///< the scene it is seen on
    std::string popup; ///< empty for the scene itself
};

/// The title screen, the map, level 1, then every template under "Popups/" on its scene.
std::vector<TourStop> TourStops();

/// One stop opened in a fresh game on the offscreen software renderer (SDL's media must be up):
/// the run's services, the language, the scene and the popup, run on the virtual clock until
/// they have settled.
class OpenedStop {
public:
    /// False (with the reason in `fault`) when the scene or the popup does not open.
    bool Open(const TourStop& stop, const std::string& language, Core::ScreenSize screen);
    ~OpenedStop();
    Core::GameLoop& Loop() { return *loop; }
    /// Draws one frame.
    void Draw();
    std::string fault;

private:
    std::unique_ptr<Core::GameLoop> loop;
};

/// Registers the game's scenes and popups once per process.
void RegisterTheGameOnce();

} // namespace Cordelo::Tools

namespace Cordelo::Tools {

/// What the layout check finds wrong on a stop, one line each: a text whose lines do not fit its
/// box (after shrinking and wrapping), a control or a text's ink outside the screen, two texts or
/// controls of one panel drawn over each other.
std::vector<std::string> CheckLayout(OpenedStop& stop, Core::ScreenSize screen);

} // namespace Cordelo::Tools
