/*
 * Checks how the scene renderer turns a node tree into an ordered list of draw commands with pixel
 * sizes, transforms, tints and clips. A test builds nodes, canvases or emitters under the loop's
 * two roots, moves time on where it matters, then collects commands through one camera and screen
 * size and reads them directly. The loop and camera are the shared state, so a second collection
 * sees whatever the test changed after the first. Two other collections gather work ahead of time
 * and are compared with what a later ordinary draw yields. The closing tests read image sizes and
 * need no scene.
 */
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/render/Geometry.h"
#include "engine/render/ImageInfo.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Cordelo::Core;

namespace {

constexpr ScreenSize Screen{1000, 1000};

// GoogleTest builds a new fixture for each test, so nodes added under the loop's roots do not
// carry over. The view is 10 units high and the screen is square, so world coordinates from -5 to
// 5 are visible on both axes: x lands on pixel 500 + 100x and y on pixel 500 - 100y. The expected
// pixel values below follow from this.
class SceneRendering : public ::testing::Test {
protected:
    SceneRendering()
    {
        camera.orthographicSize = 5.0f; // 100 pixels per unit on a 1000-pixel-high screen
    }
    std::vector<DrawCommand> Draw()
    {
        std::vector<DrawCommand> commands;
        // Both roots go into one call so that their nodes are sorted together: a persistent sprite
        // can land between two scene sprites, as "Middle" does in the draw order test.
        SceneRenderer::Collect({&loop.SceneRoot(), &loop.PersistentRoot()}, camera, Screen, commands);
        return commands;
    }
    Node& Sprite(Node& parent, const char* name, Vec2 position, int drawOrder = 0)
    {
        auto& node = parent.CreateChild<Node>(name);
        // The name doubles as the image, which lets a test find a sprite's command again in the
        // collected list. One unit square comes out as 100 by 100 pixels before a parent's scale
        // or an animation is applied.
        node.sprite.image = name;
        node.sprite.size = {1.0f, 1.0f};
        node.localPosition = position;
        node.drawOrder = drawOrder;
        return node;
    }
    static std::vector<std::string> Images(const std::vector<DrawCommand>& commands)
    {
        std::vector<std::string> images;
        for (const DrawCommand& command : commands) {
            // A text command has no image, so its string takes the image's place and one list can
            // check pictures and texts together in drawing order.
            images.push_back(command.image.empty() ? command.text : command.image);
        }
        return images;
    }
    GameLoop loop;
    Camera camera;
};

TEST_F(SceneRendering, APiecesAnimationTriggersMoveOnlyItsPicture)
{
    Node& piece = Sprite(loop.SceneRoot(), "Game/RedCandy", {0.0f, 0.0f});
    // Collects afresh at each call, so it measures the piece at the loop's current time. It
    // searches by image instead of taking the first command because a hinted piece has a glow
    // drawn before it.
    auto size = [&] {
        const auto commands = Draw();
        for (const DrawCommand& command : commands) {
            if (command.image == "Game/RedCandy") {
                return command.pixelSize;
            }
        }
        // A piece that was not drawn gives a zero size, which fails the width checks below instead
        // of reading past the list.
        return Vec2{};
    };
    const Vec2 still = size();
    EXPECT_NEAR(still.x, 100.0f, 0.01f);

    struct Case {
        const char* trigger;
        double after;
        float widthFactor;
        float heightFactor;
    };
    // The cases run in this order on the same piece, so each trigger must also take over from the
    // animation the previous case left running. The factors apply to the still size of 100 pixels:
    // the first "Falling" case expects 110 wide by 88 high.
    const std::vector<Case> cases = {
        {"SuggestedMatch", 0.225, 1.09f, 1.09f}, // the top of its pulse
        {"Reset", 0.1, 1.0f, 1.0f},               // the hint is over
        {"Falling", 0.09, 1.10f, 0.88f},          // the deepest squash of its landing
        {"Falling", 0.3, 1.0f, 1.0f},             // and back
        {"Kill", 0.1, 1.2f, 1.2f},                // the pop as it goes
        {"Pressed", 0.2, 1.1f, 1.1f},             // held under the finger
        {"Unpressed", 0.05, 1.0f, 1.0f},          // and let go
        {"Selected", 0.175, 1.14f, 1.14f},        // tapped: lifted, at the top of its breath
        {"Selected", 0.525, 1.06f, 1.06f},        // and at the bottom
    };
    for (const Case& c : cases) {
        // The time in a case counts from this call, even when the same trigger is set twice in a
        // row. The second "Selected" case expects the low point 0.525 s after its own trigger, not
        // 0.7 s after the first one, so setting a trigger again has to start its animation over.
        piece.SetTrigger(c.trigger);
        loop.AdvanceBy(c.after);
        const Vec2 drawn = size();
        EXPECT_NEAR(drawn.x, still.x * c.widthFactor, 0.5f) << c.trigger << " after " << c.after;
        EXPECT_NEAR(drawn.y, still.y * c.heightFactor, 0.5f) << c.trigger << " after " << c.after;
        // The animation belongs in the draw command alone. If it were written into localScale, it
        // would mix with scales that game code sets and would reach the piece's children.
        EXPECT_EQ(piece.localScale, (Vec2{1.0f, 1.0f})) << "drawing never changes the piece";
    }
}

TEST_F(SceneRendering, AHintedPieceGlowsBehindItselfAndNothingElseDoes)
{
    Node& piece = Sprite(loop.SceneRoot(), "Game/RedCandy", {0.0f, 0.0f});
    EXPECT_EQ(Draw().size(), 1u);
    piece.SetTrigger("SuggestedMatch");
    loop.AdvanceBy(0.225);
    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].image, "Fx/Particle") << "the glow is drawn first, under the piece";
    // At the top of its pulse the piece is about 109 pixels wide, so the glow has to be wider than
    // roughly 153 to show around it.
    EXPECT_GT(commands[0].pixelSize.x, commands[1].pixelSize.x * 1.4f);
    // The left edge plus half the width gives the horizontal centre, which lets two quads of
    // different sizes be compared.
    EXPECT_NEAR(BoundsOfUnitQuad(commands[0].transform).x + commands[0].pixelSize.x * 0.5f,
                BoundsOfUnitQuad(commands[1].transform).x + commands[1].pixelSize.x * 0.5f, 0.5f)
        << "centred on the piece";
    piece.SetTrigger("Reset");
    // No time passes after the reset, so the glow has to be gone in the very next collection,
    // without a fade.
    EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(SceneRendering, APoolsIdleCopyIsOfferedAheadAtTheSizeItWillBeDrawnAt)
{
    // An effect's pool under a board drawn at twice the size: what is made ahead must be the
    // raster the effect will show, not one of its template's own size.
    auto& board = loop.SceneRoot().CreateChild<Node>("Board");
    board.localScale = {2.0f, 2.0f};
    auto& bursts = board.CreateChild<ObjectPool>("Bursts", [] {
        auto burst = std::make_unique<AutoKillPooled>("Burst");
        burst->sprite.image = "Fx/Burst";
        burst->sprite.size = {0.5f, 0.5f};
        return burst;
    }, 2);
    bursts.Initialize();
    // An ordinary sprite beside the pool: it must turn up in the normal draw and stay out of the
    // list made ahead.
    Sprite(board, "Game/Cell", {0.0f, 0.0f});
    std::vector<DrawCommand> ahead;
    SceneRenderer::CollectIdlePooled({&loop.SceneRoot(), &loop.PersistentRoot()}, camera, Screen, ahead);
    ASSERT_EQ(Images(ahead), std::vector<std::string>{"Fx/Burst"}) << "one idle copy per pool, and nothing else";
    EXPECT_TRUE(Images(Draw()) == std::vector<std::string>{"Game/Cell"}) << "idle copies are not drawn";

    PoolHandle<AutoKillPooled> shown = bursts.Take<AutoKillPooled>();
    ASSERT_TRUE(shown);
    // Under the doubled board this is 3 units right and 2 down, still inside the view, so the copy
    // is not culled. Moving it must not change its size.
    shown->localPosition = {1.5f, -1.0f};
    const std::vector<DrawCommand> drawn = Draw();
    const auto burst = std::find_if(drawn.begin(), drawn.end(), [](const DrawCommand& command) { return command.image == "Fx/Burst"; });
    ASSERT_NE(burst, drawn.end());
    EXPECT_FLOAT_EQ(ahead.front().pixelSize.x, burst->pixelSize.x);
    EXPECT_FLOAT_EQ(ahead.front().pixelSize.y, burst->pixelSize.y);
    // Half a unit, doubled by the board, at 100 pixels per unit. The two checks above compare the
    // lists with each other; this one pins the actual value, so both being wrong in the same way
    // would still fail.
    EXPECT_FLOAT_EQ(burst->pixelSize.x, 100.0f);
}

TEST_F(SceneRendering, TheCameraMapsWorldUnitsYUpToPixelsYDown)
{
    Sprite(loop.SceneRoot(), "Centre", {0.0f, 0.0f});
    Node& corner = Sprite(loop.SceneRoot(), "UpperRight", {4.0f, 4.0f});
    corner.sprite.pivot = {0.0f, 0.0f}; // its bottom-left corner on the position
    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 2u);
    // The default pivot centres the one-unit sprite on its position, so it reaches 50 pixels to
    // each side of the screen's middle at 500.
    const PixelRect centre = BoundsOfUnitQuad(commands[0].transform);
    EXPECT_FLOAT_EQ(centre.x, 450.0f);
    EXPECT_FLOAT_EQ(centre.y, 450.0f);
    EXPECT_FLOAT_EQ(centre.width, 100.0f);
    EXPECT_FLOAT_EQ(commands[0].pixelSize.x, 100.0f);
    // The position (4, 4) is pixel (900, 100). With the pivot at the bottom left the sprite
    // extends right and up from there, so its box starts at (900, 0) and just touches the screen's
    // top right corner.
    const PixelRect upper = BoundsOfUnitQuad(commands[1].transform);
    EXPECT_FLOAT_EQ(upper.x, 900.0f);
    EXPECT_FLOAT_EQ(upper.y, 0.0f);
    // v = 0 is the image's top, which is up in the world: the top edge maps to the smaller y.
    EXPECT_FLOAT_EQ(commands[1].transform.Apply({0.0f, 0.0f}).y, 0.0f);
    EXPECT_FLOAT_EQ(commands[1].transform.Apply({0.0f, 1.0f}).y, 100.0f);
}

TEST_F(SceneRendering, WorldSpritesSortByDrawOrderThenTreeOrderBetweenTheCanvasesBehindAndInFront)
{
    // Nodes are created out of drawing order on purpose: the front canvas comes first and the
    // backdrop last, so creation order alone could not give the expected list. BackA and BackB
    // share a draw order, which leaves tree order to decide between them.
    auto& canvas = loop.SceneRoot().CreateChild<Ui::Canvas>();
    auto& panel = canvas.CreateChild<Ui::Image>("Panel", "UI/Panel");
    panel.StretchToParent();
    Sprite(loop.SceneRoot(), "Front", {0, 0}, 5);
    Sprite(loop.SceneRoot(), "BackA", {0, 0}, -1);
    Sprite(loop.SceneRoot(), "BackB", {0, 0}, -1);
    Sprite(loop.PersistentRoot(), "Middle", {0, 0}, 0);
    auto& backdrop = loop.SceneRoot().CreateChild<Ui::Canvas>();
    backdrop.sortingOrder = -1;
    auto& background = backdrop.CreateChild<Ui::Image>("Background", "Map/World1");
    background.StretchToParent();
    // Both canvases are laid out before the draw, with the same screen size the renderer is given,
    // so that the stretched images cover the screen.
    canvas.Layout(Screen);
    backdrop.Layout(Screen);
    EXPECT_EQ(Images(Draw()), (std::vector<std::string>{"Map/World1", "BackA", "BackB", "Middle", "Front", "UI/Panel"}));
}

TEST_F(SceneRendering, ThingsOffTheScreenAreNotSentToTheDevice)
{
    Sprite(loop.SceneRoot(), "Visible", {0.0f, 0.0f});
    // It spans 4.7 to 5.7 units, or pixels 970 to 1070, so 30 of its pixels are on the screen. A
    // test on the centre alone would drop it. The sprite above spans 5.5 to 6.5 and lies wholly
    // outside.
    Sprite(loop.SceneRoot(), "PartlyVisible", {5.2f, 0.0f}); // straddles the right edge
    Sprite(loop.SceneRoot(), "AboveTheScreen", {0.0f, 6.0f});
    Sprite(loop.SceneRoot(), "FarLeft", {-40.0f, 0.0f});
    EXPECT_EQ(Images(Draw()), (std::vector<std::string>{"Visible", "PartlyVisible"}));
}

TEST_F(SceneRendering, OpacityMultipliesDownTheTreeAndHiddenThingsAreSkipped)
{
    Node& group = loop.SceneRoot().CreateChild<Node>("Group");
    group.opacity = 0.5f;
    Node& child = Sprite(group, "Child", {0, 0});
    child.opacity = 0.5f;
    child.sprite.tint = Color::FromHex(0xFFFFFF, 0.8f);
    Sprite(group, "Invisible", {0, 0}).sprite.visible = false;
    auto& hiddenEmitter = group.CreateChild<ParticleEmitter>("HiddenSparks");
    // Live particles are needed for this to prove anything: an emitter without them would add no
    // commands whether it was hidden or not.
    hiddenEmitter.Burst(3);
    hiddenEmitter.sprite.visible = false;
    Sprite(group, "Inactive", {0, 0}).SetActive(false);
    // Each of the nodes that should vanish is hidden by a different route: the sprite's visible
    // flag, the active state, or an opacity of zero.
    Sprite(group, "Transparent", {0, 0}).opacity = 0.0f;
    const auto commands = Draw();
    ASSERT_EQ(Images(commands), (std::vector<std::string>{"Child"}));
    // Group 0.5 times child 0.5 times the tint's own alpha 0.8 gives 0.2.
    EXPECT_FLOAT_EQ(commands[0].tint.a, 0.2f);
}

TEST_F(SceneRendering, AClippingWidgetClipsItsSubtreeAndDropsWhatLiesOutside)
{
    auto& canvas = loop.SceneRoot().CreateChild<Ui::Canvas>();
    canvas.scaleMode = Ui::CanvasScaleMode::ConstantScale;
    auto& viewport = canvas.CreateChild<Ui::Widget>("Viewport");
    // Centred on the 1000-pixel screen, the viewport covers pixels 400 to 600 on both axes, which
    // is the clip rectangle expected below.
    viewport.AnchorAt({0.5f, 0.5f}, {200.0f, 200.0f});
    viewport.pivot = {0.5f, 0.5f};
    viewport.clipChildren = true;
    auto& inside = viewport.CreateChild<Ui::Image>("Inside");
    // Wider than the viewport by 50 pixels on each side, so it is kept whole and carries the clip
    // instead of being cut to size.
    inside.AnchorAt({0.5f, 0.5f}, {300.0f, 50.0f});
    inside.pivot = {0.5f, 0.5f};
    auto& outside = viewport.CreateChild<Ui::Image>("Outside");
    // The offset of 400 takes it well past the viewport's half height of 100 but leaves it on the
    // screen, so it is the clip that drops it and not the screen's edge.
    outside.AnchorAt({0.5f, 0.5f}, {50.0f, 50.0f}, {0.0f, 400.0f});
    canvas.Layout(Screen);
    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(commands[0].clipped);
    EXPECT_EQ(commands[0].clip, (PixelRect{400, 400, 200, 200}));
}

TEST_F(SceneRendering, TextSizesFollowTheCanvasScale)
{
    auto& canvas = loop.SceneRoot().CreateChild<Ui::Canvas>();
    canvas.scaleMode = Ui::CanvasScaleMode::ConstantScale;
    canvas.scaleFactor = 0.5f;
    auto& text = canvas.CreateChild<Ui::Text>("Title", "Level 12");
    text.StretchToParent();
    text.fontSize = 80.0f;
    text.SetOutline(Color::Black(), 4.0f);
    canvas.Layout(Screen);
    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, DrawKind::Text);
    // Font size and outline are given in canvas units and halved by the scale factor, 80 to 40 and
    // 4 to 2. The box stretches over the whole canvas and so stays 1000 device pixels wide.
    EXPECT_FLOAT_EQ(commands[0].textLook.pixelSize, 40.0f);
    EXPECT_FLOAT_EQ(commands[0].textLook.outlinePixels, 2.0f);
    EXPECT_FLOAT_EQ(commands[0].pixelSize.x, 1000.0f);
}

TEST_F(SceneRendering, ATextsNextValuesAreCollectedAheadAsItWouldDrawThemAndNothingElseIs)
{
    auto& canvas = loop.SceneRoot().CreateChild<Ui::Canvas>();
    canvas.scaleMode = Ui::CanvasScaleMode::ConstantScale;
    canvas.scaleFactor = 0.5f;
    auto& moves = canvas.CreateChild<Ui::Text>("Moves", "12");
    moves.AnchorAt({0.5f, 0.5f}, {200.0f, 100.0f}, {100.0f, -50.0f});
    moves.fontSize = 110.0f;
    moves.SetOutline(Color::Black(), 4.0f);
    moves.textsAhead = {"11"};
    auto& hidden = canvas.CreateChild<Ui::Text>("Hidden", "7");
    // This text has a value to prepare as well, so its absence from the result shows that inactive
    // nodes are passed over here too.
    hidden.textsAhead = {"6"};
    hidden.SetActive(false);
    Sprite(loop.SceneRoot(), "Fx/Burst", {0.0f, 0.0f});
    canvas.Layout(Screen);

    std::vector<DrawCommand> ahead;
    SceneRenderer::CollectAhead({&loop.SceneRoot(), &loop.PersistentRoot()}, camera, Screen, ahead);
    ASSERT_EQ(Images(ahead), std::vector<std::string>{"11"}) << "only the shown text's next value, no sprite, nothing hidden";
    // What is made ahead must be what the frame showing "11" looks up: the same box and look.
    moves.text = "11";
    const auto drawn = Draw();
    // Only the string has changed and the canvas is not laid out again, so a difference in box or
    // look would come from the two ways of collecting.
    const auto shown = std::find_if(drawn.begin(), drawn.end(), [](const DrawCommand& command) { return command.text == "11"; });
    ASSERT_NE(shown, drawn.end());
    EXPECT_FLOAT_EQ(ahead[0].pixelSize.x, shown->pixelSize.x);
    EXPECT_FLOAT_EQ(ahead[0].pixelSize.y, shown->pixelSize.y);
    EXPECT_FLOAT_EQ(ahead[0].textLook.pixelSize, shown->textLook.pixelSize);
    EXPECT_FLOAT_EQ(ahead[0].textLook.outlinePixels, shown->textLook.outlinePixels);
    EXPECT_EQ(ahead[0].textLook.font, shown->textLook.font);
    EXPECT_EQ(ahead[0].textLook.horizontal, shown->textLook.horizontal);
    EXPECT_EQ(ahead[0].textLook.wrap, shown->textLook.wrap);
}

TEST_F(SceneRendering, AWidgetInTheWorldDrawsInWorldUnitsThroughTheCamera)
{
    // A countdown number over a board piece.
    Node& piece = Sprite(loop.SceneRoot(), "Game/Countdown", {1.0f, 0.0f});
    auto& number = piece.CreateChild<Ui::Text>("Moves", "5");
    // There is no canvas above this text, so its box and font size are in world units: 0.8 units
    // give a box 80 pixels wide and a font size of 0.5 gives 50 pixels. The piece sits at pixel
    // 600, hence a left edge at 560.
    number.PlaceFreely({0.8f, 0.8f});
    number.fontSize = 0.5f;
    const auto commands = Draw();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].kind, DrawKind::Text);
    EXPECT_FLOAT_EQ(commands[1].textLook.pixelSize, 50.0f);
    const PixelRect box = BoundsOfUnitQuad(commands[1].transform);
    EXPECT_FLOAT_EQ(box.x, 560.0f);
    EXPECT_FLOAT_EQ(box.width, 80.0f);
}

TEST_F(SceneRendering, ParticlesFlyFadeAndDieAndLookTheSameForTheSameSeed)
{
    auto burst = [&](std::uint32_t seed) {
        auto& emitter = loop.SceneRoot().CreateChild<ParticleEmitter>("Burst");
        // The seed goes in before the burst, so that the burst draws its random values from it.
        // With lifetimes of at least 0.5 s, the 12 particles are all still alive at 0.25 s.
        emitter.SetSeed(seed);
        emitter.lifetime = {0.5f, 1.0f};
        emitter.Burst(12);
        return &emitter;
    };
    ParticleEmitter* first = burst(42);
    EXPECT_EQ(first->AliveCount(), 12);
    loop.Step(0.25);
    const auto early = Draw();
    ASSERT_EQ(early.size(), 12u);
    first->Destroy();
    // A step of no length lets the loop deal with the destroyed emitter without moving time. If it
    // were still drawn, its particles would add to the 12 counted for the second one.
    loop.Step(0.0);

    ParticleEmitter* second = burst(42);
    loop.Step(0.25);
    const auto again = Draw();
    ASSERT_EQ(again.size(), 12u);
    for (std::size_t index = 0; index < again.size(); ++index) {
        EXPECT_FLOAT_EQ(again[index].transform.tx, early[index].transform.tx);
        EXPECT_LT(again[index].tint.a, 1.0f) << "fading";
    }
    // That makes 1.25 s in all, past the longest lifetime of 1 s.
    loop.Step(1.0);
    EXPECT_EQ(second->AliveCount(), 0);
    EXPECT_FALSE(second->IsUpdateEnabled()) << "an idle emitter leaves the update list";
}

TEST_F(SceneRendering, HeldParticlesStandStillAndGoOnFromThereWhenLetGo)
{
    auto& emitter = loop.SceneRoot().CreateChild<ParticleEmitter>("Stream");
    emitter.SetSeed(5);
    emitter.lifetime = {0.5f, 1.0f};
    emitter.emissionRate = 20.0f;
    emitter.Play();
    loop.Step(0.3);
    // At 20 particles a second about six exist after 0.3 s, and none can have died yet because the
    // shortest life is 0.5 s.
    const int alive = emitter.AliveCount();
    ASSERT_GT(alive, 0);
    const auto atHold = Draw();
    emitter.Hold(true);
    // Two seconds is twice the longest lifetime. An emitter that ran on would have lost these
    // particles and replaced them with new ones.
    for (int frame = 0; frame < 120; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    EXPECT_EQ(emitter.AliveCount(), alive) << "none emitted, none aged out";
    const auto held = Draw();
    ASSERT_EQ(held.size(), atHold.size());
    for (std::size_t index = 0; index < held.size(); ++index) {
        // Compared exactly, without a tolerance, because a held particle must not be moved at all.
        EXPECT_EQ(held[index].transform.tx, atHold[index].transform.tx);
        EXPECT_EQ(held[index].transform.ty, atHold[index].transform.ty);
        EXPECT_EQ(held[index].tint.a, atHold[index].tint.a);
    }
    // Let go, it takes one frame's step from where it stood: the two seconds held are not made
    // up, which would throw every particle metres away or kill it.
    emitter.Hold(false);
    loop.Step(1.0 / 60.0);
    const auto after = Draw();
    // One frame may add a new particle, but none is old enough to die: the oldest has lived about
    // 0.32 s of at least 0.5. The comparison by index relies on the older particles keeping their
    // places in the list.
    ASSERT_GE(after.size(), atHold.size());
    for (std::size_t index = 0; index < atHold.size(); ++index) {
        EXPECT_LT(std::hypot(after[index].transform.tx - atHold[index].transform.tx, after[index].transform.ty - atHold[index].transform.ty),
                  10.0f)
            << "particle " << index;
        EXPECT_LE(after[index].tint.a, atHold[index].tint.a) << "fades on";
    }
}

TEST(ImageInfo, ReadsTheSizeOfSvgText)
{
    struct Case {
        const char* svg;
        float width;
        float height;
    };
    // The rows cover, in order: width and height winning over a viewBox that disagrees, single
    // quotes and a px suffix after an XML declaration, percentages that give way to the viewBox,
    // and a stroke-width that must not be taken for the width. The texts stop after the opening
    // tag, which has to be enough.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128" viewBox="0 0 10 10">)", 256, 128},
        {R"(<?xml version="1.0"?><svg width='64px' height='32px'>)", 64, 32},
        {R"(<svg viewBox="0 0 300 150" width="100%" height="100%">)", 300, 150},
        {R"(<svg stroke-width="3" viewBox="0,0,40,20">)", 40, 20},
    };
    for (const Case& c : cases) {
        const auto size = ParseSvgSize(c.svg);
        ASSERT_TRUE(size.has_value()) << c.svg;
        EXPECT_FLOAT_EQ(size->x, c.width) << c.svg;
        EXPECT_FLOAT_EQ(size->y, c.height) << c.svg;
    }
    EXPECT_FALSE(ParseSvgSize("<svg>").has_value());
    EXPECT_FALSE(ParseSvgSize("not an image").has_value());
}

TEST(ImageInfo, KnowsTheShippedArtAndLogsAMissingImageOnce)
{
    const auto logo = ImageNaturalSize("UI/Logo");
    ASSERT_TRUE(logo.has_value());
    // Only the shape is checked, not exact numbers, so the logo can be redrawn at another size
    // without breaking the test.
    EXPECT_GT(logo->x, logo->y);
    ScopedLogCapture capture;
    EXPECT_FALSE(ImageNaturalSize("UI/NoSuchImage").has_value());
    // The second request for the same name fails just like the first but must add no log line, so
    // a missing image drawn every frame does not flood the log.
    EXPECT_FALSE(ImageNaturalSize("UI/NoSuchImage").has_value());
    EXPECT_EQ(capture.Lines().size(), 1u);
}

} // namespace
