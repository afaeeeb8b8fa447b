/*
 * Runs scene fades on virtual time and checks when the new scene is built, whether the screen is
 * covered at that moment and when the fade's canvas goes away. The scene factories registered here
 * do the measuring: a transition asks the registry for a scene, the registry calls the factory,
 * and the factory notes the time and the overlay's opacity. The registry and the current canvas
 * are static, so tests share them and the fixture clears the registry on both sides.
 */
#include "presentation/Transition.h"

#include "PresentationTestSupport.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "presentation/BaseScene.h"
#include "presentation/SceneRegistry.h"

#include <string>
#include <vector>

using namespace Cordelo::Core;
using Cordelo::Testing::PresentationTest;

namespace {

// Starts on the home scene with an empty record, so `loads` holds what the test itself caused.
class TransitionTest : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        SceneRegistry::Clear();
        for (const char* name : {"HomeScene", "LevelScene", "GameScene"}) {
            // Runs in the middle of a load, the one moment at which the cover can be sampled.
            // Keeping `name` as a pointer is fine because it points to a string literal.
            SceneRegistry::Register(name, [this, name] {
                // Stays -1 when no transition is found, which no real opacity can be mistaken for.
                float cover = -1.0f;
                if (TransitionCanvas* canvas = Transition::canvasObject.Get()) {
                    if (auto* transition = dynamic_cast<Transition*>(canvas->Find("Transition"))) {
                        cover = transition->m_overlay->opacity;
                    }
                }
                loads.push_back({name, loop->Time(), cover});
                return std::make_unique<BaseScene>(name);
            });
        }
        SceneRegistry::Load("HomeScene");
        loads.clear();
    }
    void TearDown() override
    {
        // The factories capture this fixture and read its loop, so they are removed before the
        // loop is destroyed.
        SceneRegistry::Clear();
        PresentationTest::TearDown();
    }

    struct Loaded {
        std::string name;
        double time;
        float cover; // the overlay's alpha while the scene is built
    };
    std::vector<Loaded> loads;
};

} // namespace

TEST_F(TransitionTest, AOneSecondFadeCoversForHalfASecondLoadsAndUncovers)
{
    Frames(1);
    const double start = loop->Time();
    Transition::LoadLevel("GameScene", 1.0, Color::Black());
    TransitionCanvas* canvas = Transition::canvasObject.Get();
    ASSERT_NE(canvas, nullptr);
    auto* transition = dynamic_cast<Transition*>(canvas->Find("Transition"));
    ASSERT_NE(transition, nullptr);
    ASSERT_NE(transition->m_overlay, nullptr);
    EXPECT_EQ(canvas->Children().front().get(), transition->m_overlay) << "the overlay goes first";
    EXPECT_EQ(canvas->Children().back().get(), transition);

    float previous = -1.0f;
    // The time limit turns a load that never comes into a failed assertion instead of an endless
    // loop.
    while (loads.empty() && loop->Time() - start < 2.0) {
        // The cover may pause but not get lighter before the load; the start value of -1 lets the
        // first frame pass.
        EXPECT_GE(transition->m_overlay->opacity, previous);
        previous = transition->m_overlay->opacity;
        Frames(1);
    }
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "GameScene");
    EXPECT_NEAR(loads[0].time - start, 0.5, 3 * Frame);
    EXPECT_EQ(loads[0].cover, 1.0f) << "covered while the scene loads";
    EXPECT_EQ(SceneRegistry::CurrentSceneName(), "GameScene");
    EXPECT_EQ(BaseScene::Current()->name, "GameScene");

    // The weak reference turns empty when the canvas is destroyed, while the raw pointers above
    // must not be used after that.
    const WeakRef<TransitionCanvas> reference = Transition::canvasObject;
    while (reference && loop->Time() - start < 3.0) {
        Frames(1);
    }
    EXPECT_FALSE(reference);
    EXPECT_NEAR(loop->Time() - start, 1.0, 4 * Frame);
}

TEST_F(TransitionTest, AFadeOfNoDurationStillLoadsWithinAFewFrames)
{
    Transition::LoadLevel("LevelScene", 0.0, Color::White());
    const WeakRef<TransitionCanvas> reference = Transition::canvasObject;
    ASSERT_TRUE(reference);
    // With no time to fade, a single frame has to reach the load; two more remove the canvas.
    Frames(1);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "LevelScene");
    Frames(2);
    EXPECT_FALSE(reference);
}

TEST_F(TransitionTest, TheSceneTransitionSettingsDriveTheFade)
{
    SceneTransition settings;
    EXPECT_EQ(settings.scene, "<Insert scene name>");
    EXPECT_EQ(settings.duration, 1.0);
    EXPECT_EQ(settings.color, Color::Black());
    settings.scene = "LevelScene";
    settings.duration = 0.0;
    settings.PerformTransition();
    Frames(3);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, "LevelScene");
}

TEST_F(TransitionTest, AnUnknownSceneIsLoggedAndTheCurrentOneStays)
{
    ScopedLogCapture log;
    // Kept to compare identity: a rebuilt home scene would have the same name but be another node.
    Node* before = loop->SceneRoot().Children().front().get();
    Transition::LoadLevel("NoSuchScene", 0.0, Color::Black());
    Frames(4);
    EXPECT_TRUE(log.Contains("no scene is registered under \"NoSuchScene\""));
    EXPECT_EQ(loop->SceneRoot().Children().front().get(), before);
    EXPECT_FALSE(Transition::canvasObject) << "the fade still ends";
}

TEST_F(TransitionTest, OverlappingFadesEachRemoveOnlyTheirOwnCanvas)
{
    Transition::LoadLevel("LevelScene", 1.0, Color::Black());
    // The static reference names the latest canvas, so each fade's own is copied before the next
    // fade replaces it.
    const WeakRef<TransitionCanvas> first = Transition::canvasObject;
    loop->AdvanceBy(0.2);
    Transition::LoadLevel("GameScene", 1.0, Color::Black());
    const WeakRef<TransitionCanvas> second = Transition::canvasObject;
    // Now at 1.15 s: the first fade ran from 0 to 1.0 s and is gone, the second runs from 0.2 to
    // 1.2 s. Had the first removed whatever canvas is current, the second would be missing here.
    loop->AdvanceBy(0.95); // a fade ends its duration plus a few frames after it began
    EXPECT_FALSE(first);
    EXPECT_TRUE(second) << "the later fade is still running";
    loop->AdvanceBy(0.3);
    EXPECT_FALSE(second);
    EXPECT_EQ(SceneRegistry::CurrentSceneName(), "GameScene");
}

TEST_F(TransitionTest, AFactoryThatThrowsLeavesTheSceneInPlace)
{
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    SceneRegistry::Register("Broken", []() -> std::unique_ptr<Node> { throw std::runtime_error("no board"); });
    ScopedLogCapture log;
    EXPECT_FALSE(SceneRegistry::Load("Broken"));
    EXPECT_TRUE(log.Contains("building \"Broken\" failed (no board)"));
    EXPECT_EQ(SceneRegistry::CurrentSceneName(), "HomeScene");
}

TEST_F(TransitionTest, ACoveredScreenWaitsForFilesOnTheirWayButNotForEver)
{
    // Files still arriving (the browser's later download) hold the load while the screen is
    // covered; their arrival lets it go on at once, and a download that never ends holds it 20 s.
    struct Case {
        const char* what;
        double arriveAfter; // seconds after the fade starts; < 0: never
        // Seconds from the start of the fade. Covering takes 0.5 s, so the longest hold ends at
        // 0.5 + 20 = 20.5 s, while files arriving at 2 s release the load right then.
        double loadedAt;
    };
    const Case cases[] = {
        {"the files arrive after 2 s", 2.0, 2.0},
        {"the files never arrive", -1.0, 20.5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        loads.clear();
        Resources::SetFilesArriving(true);
        const double start = loop->Time();
        Transition::LoadLevel("GameScene", 1.0, Color::Black());
        // The limit lies well above 20.5 s, so a hold that fails to end is still caught.
        while (loads.empty() && loop->Time() - start < 30.0) {
            if (test.arriveAfter >= 0.0 && loop->Time() - start >= test.arriveAfter) {
                Resources::SetFilesArriving(false);
            }
            Frames(1);
        }
        // The flag is shared and still set in the case where nothing arrives; left on, it would
        // hold up later loads.
        Resources::SetFilesArriving(false);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_NEAR(loads[0].time - start, test.loadedAt, 3 * Frame);
        EXPECT_EQ(loads[0].cover, 1.0f) << "covered all the while";
        // About a second of frames lets the uncovering half finish before the next case starts
        // from the home scene.
        Frames(int(1.0 / Frame));
        SceneRegistry::Load("HomeScene");
    }
}
