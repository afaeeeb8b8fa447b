/*
 * Checks that an overlay darkens the whole canvas except its hole, and that the pointer gets
 * through that hole alone. The fixture stacks a button, the overlay and a hole of the button's
 * size at the canvas centre, then runs a frame so that their rects are laid out. One test measures
 * the overlay's draw commands, the other taps and counts clicks.
 */
#include "UiTestSupport.h"

#include "engine/render/Geometry.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Selectable.h"

using namespace Cordelo::Core;
using namespace Cordelo::Core::Ui;

namespace {

class CutoutOverlayTest : public Testing::UiTest {
protected:
    CutoutOverlayTest()
    {
        button.AnchorAt({0.5f, 0.5f}, {200.0f, 200.0f});
        button.onClick.Add([this] { ++clicks; });
        overlay.StretchToParent();
        hole.AnchorAt({0.5f, 0.5f}, {200.0f, 200.0f});
        Frame();
    }
    int clicks = 0;
    Button& button = canvas.CreateChild<Button>("Booster");
    CutoutOverlay& overlay = canvas.CreateChild<CutoutOverlay>();
    Cutout& hole = overlay.CreateChild<Cutout>();
};

TEST_F(CutoutOverlayTest, DarkensEverythingButTheHoles)
{
    std::vector<DrawCommand> commands;
    SceneRenderer::Collect({&loop.SceneRoot()}, Camera(), {1080, 1920}, commands);
    float dark = 0.0f;
    for (const DrawCommand& command : commands) {
        if (!(command.tint == overlay.color)) {
            continue; // the button under the overlay
        }
        const PixelRect bounds = BoundsOfUnitQuad(command.transform);
        EXPECT_TRUE(Intersect(bounds, hole.ScreenRect()).IsEmpty());
        // Summing the area shows up gaps and doubled pieces: 2073600 pixels of screen less the
        // hole's 40000 leaves 2033600.
        dark += bounds.width * bounds.height;
    }
    EXPECT_NEAR(dark, 1080.0f * 1920.0f - 200.0f * 200.0f, 1.0f);
}

TEST_F(CutoutOverlayTest, ThePointerReachesWhatIsUnderAHoleAndNothingElse)
{
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
    Tap({100.0f, 100.0f});
    EXPECT_TRUE(LastEvents().front().handledByUi) << "the dark part blocks the board";

    // Moving the hole away covers the button again.
    hole.anchoredPosition = {0.0f, 500.0f};
    // A frame takes its input before its layout, so the moved hole needs a frame of its own before
    // the tap.
    Frame();
    Tap(CentreOf(button));
    EXPECT_EQ(clicks, 1);
}

} // namespace
