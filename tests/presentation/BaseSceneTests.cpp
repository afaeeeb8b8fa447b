/*
 * Tests how BaseScene opens, stacks and closes popups built from JSON templates. Opening takes
 * several frames: the template is read, the popup is created, the opener's callback runs, and then
 * the popup joins the stack together with a panel that catches the pointer and may darken what
 * lies behind. Closing takes the popup off the stack at once, while the popup object and its panel
 * may live on to animate or fade. The tests therefore step frames by hand and use WeakRef to see
 * when an object is really gone. Templates come mostly from resource overlays set per test.
 */
#include "presentation/BaseScene.h"

#include "PresentationTestSupport.h"
#include "engine/Log.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/SoundManager.h"

#include <string>
#include <vector>

using namespace Cordelo::Core;
using Cordelo::Testing::PresentationTest;

namespace {

/// Records its hooks in order, so tests can see what ran when.
class TestPopup : public Popup {
public:
    // Static because the scene creates the popup itself, which leaves a test no chance to hand a
    // journal to the instance. Null means nothing is recorded.
    static std::vector<std::string>* journal;
    AnimatedButton* okButton = nullptr;
    void OnCreate() override
    {
        Popup::OnCreate();
        // Null when the template has no button of this name, as with the templates some tests
        // below set up for themselves.
        okButton = WidgetAs<AnimatedButton>("OkButton");
        if (journal) {
            journal->push_back("create");
        }
    }
    void OnStart() override
    {
        Popup::OnStart();
        if (journal) {
            journal->push_back("start");
        }
    }
};
std::vector<std::string>* TestPopup::journal = nullptr;

// Leaves out "animated", which gives the popup an animator. Frame stands before Title because a
// parent must already exist when a widget names it.
constexpr const char* AnimatedTemplate = R"({
  "class": "TestPopup",
  "size": [600, 400],
  "selected": "OkButton",
  "widgets": [
    { "name": "Frame", "type": "image", "stretch": true },
    { "name": "Title", "type": "text", "text": "Hello", "parent": "Frame", "portrait": [0, 150], "landscape": [-200, 0] },
    { "name": "OkButton", "type": "button", "size": [200, 80], "portrait": [0, -150], "landscape": [200, 0] }
  ]
})";

// Without an animator the popup goes at the end of the frame in which it closes, which keeps tests
// short that are not about the animation.
constexpr const char* StillTemplate = R"({ "class": "TestPopup", "animated": false,
  "widgets": [ { "name": "OkButton", "type": "button" } ] })";

/// Records each time it is told to hold its decoration or let it go.
class TestScene : public BaseScene {
public:
    TestScene() : BaseScene("TestScene") {}
    // One entry per call, true for hold and false for let go, so that a repeated or superfluous
    // call shows up as well.
    std::vector<bool> holds;

protected:
    void HoldDecoration(bool held) override { holds.push_back(held); }
};

class BaseSceneTest : public PresentationTest {
protected:
    void SetUp() override
    {
        PresentationTest::SetUp();
        RegisterPopupClass<TestPopup>("TestPopup");
        Resources::SetOverlay("Popups/Animated", AnimatedTemplate);
        Resources::SetOverlay("Popups/Still", StillTemplate);
        scene = &loop->SceneRoot().CreateChild<TestScene>();
    }
    void TearDown() override
    {
        // The journal points to a vector local to one test, which is gone by now. Leaving the
        // pointer set would make popups of a later test write to dead memory.
        TestPopup::journal = nullptr;
        PresentationTest::TearDown();
    }

    /// Opens a popup and runs frames until it is on the stack.
    TestPopup* Open(const std::string& path, bool darken = true)
    {
        TestPopup* opened = nullptr;
        // Waiting for the count to change, rather than for any open popup, lets a test stack a
        // second popup on the first.
        const std::size_t before = scene->PopupCount();
        scene->OpenPopup<TestPopup>(path, [&](TestPopup* popup) { opened = popup; }, darken);
        // The limit of ten frames keeps a popup that never lands from hanging the test. The result
        // stays null if the callback has not run or the popup is of another class.
        for (int frame = 0; frame < 10 && scene->PopupCount() == before; ++frame) {
            Frames(1);
        }
        return opened;
    }

    bool IsChildOfCanvas(const Node* node) const
    {
        for (const auto& child : scene->canvas->Children()) {
            if (child.get() == node) {
                return true;
            }
        }
        return false;
    }

    TestScene* scene = nullptr;
};

} // namespace

// ---- Opening ------------------------------------------------------------------------------

TEST_F(BaseSceneTest, APopupCountsAsOpenOnlyOnceItIsOnTheStack)
{
    // The expected order is create, opened, start: the popup's widgets exist when the opener gets
    // it, and the opener can still configure it before OnStart runs.
    std::vector<std::string> journal;
    TestPopup::journal = &journal;
    TestPopup* received = nullptr;
    scene->OpenPopup<TestPopup>("Popups/Animated", [&](TestPopup* popup) {
        received = popup;
        journal.push_back("opened");
        EXPECT_FALSE(scene->IsPopupOpen()) << "pushed only after the callback";
    });
    EXPECT_FALSE(scene->IsPopupOpen());
    Frames(1);
    EXPECT_FALSE(scene->IsPopupOpen()) << "still loading";
    // Three frames in all since the request, which is enough for loading, the callback and the
    // push onto the stack.
    Frames(2);
    ASSERT_TRUE(scene->IsPopupOpen());
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(scene->GetCurrentPopup(), received);
    EXPECT_EQ(received->parentScene.Get(), scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "opened", "start"}));
    // The panel lies in front of what was on the canvas, the popup in front of its panel.
    const auto& children = scene->canvas->Children();
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children[children.size() - 2].get(), scene->PanelAt(0));
    EXPECT_EQ(children.back().get(), received);
    EXPECT_EQ(scene->PanelAt(0)->name, "Panel");
    EXPECT_TRUE(scene->PanelAt(0)->raycastTarget);
    // The animator starts on its own when the popup opens; nothing in the test asks for the state.
    EXPECT_EQ(received->animator->PlayedStates(), (std::vector<std::string>{"Open"}));
    EXPECT_EQ(Ui::UiSystem::Instance().Selected(), received->okButton);
}

TEST_F(BaseSceneTest, TwoPopupsAskedForInOneFrameBothLandInOrder)
{
    // Both requests are under way at the same time, so this checks that neither replaces the other
    // and that stack order follows request order, with index 0 at the back.
    std::vector<Popup*> order;
    scene->OpenPopup<TestPopup>("Popups/Animated", [&](TestPopup* popup) { order.push_back(popup); });
    scene->OpenPopup<TestPopup>("Popups/Still", [&](TestPopup* popup) { order.push_back(popup); });
    Frames(5);
    ASSERT_EQ(scene->PopupCount(), 2u);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(scene->PopupAt(0), order[0]);
    EXPECT_EQ(scene->PopupAt(1), order[1]);
}

TEST_F(BaseSceneTest, TheCallbackGetsNullWhenThePopupIsNotOfTheAskedClass)
{
    RegisterPopupClass<LoadingPopup>("LoadingPopup");
    // With no "class" in the template the class name is taken from the last part of the path, here
    // LoadingPopup.
    Resources::SetOverlay("Popups/LoadingPopup", R"({ "widgets": [] })");
    bool called = false;
    // A marker that is neither null nor ever dereferenced. It makes sure that the null seen below
    // was passed by the callback and is not just the initial value.
    TestPopup* received = reinterpret_cast<TestPopup*>(1);
    scene->OpenPopup<TestPopup>("Popups/LoadingPopup", [&](TestPopup* popup) {
        called = true;
        received = popup;
    });
    Frames(5);
    EXPECT_TRUE(called);
    EXPECT_EQ(received, nullptr);
    // A mismatch between the asked and the actual class affects only the callback's argument; the
    // popup opens all the same.
    ASSERT_TRUE(scene->IsPopupOpen());
    EXPECT_NE(dynamic_cast<LoadingPopup*>(scene->GetCurrentPopup()), nullptr) << "class named after the file";
}

TEST_F(BaseSceneTest, ADelayHoldsThePopupBackThatLong)
{
    scene->OpenPopup<TestPopup>("Popups/Still", {}, true, 1.0);
    loop->AdvanceBy(0.9);
    EXPECT_FALSE(scene->IsPopupOpen());
    // Now 1.1 seconds after the request. The margin beyond the delay of 1.0 leaves time for the
    // frames that loading takes.
    loop->AdvanceBy(0.2);
    EXPECT_TRUE(scene->IsPopupOpen());
}

TEST_F(BaseSceneTest, BrokenTemplatesAreLoggedWithTheirPathAndOpenNothing)
{
    struct Case {
        const char* name;
        const char* text; // null: no file at all
        // Matched as a part of the log output, so a case may give just the telling words of the
        // message.
        const char* logged;
    };
    const Case cases[] = {
        {"missing", nullptr, "Popups/Broken: no popup template"},
        {"not JSON", "{ nope", "Popups/Broken: not valid JSON"},
        {"not an object", "[1, 2]", "Popups/Broken: the file must hold one JSON object"},
        {"unknown class", R"({ "class": "NoSuchPopup" })", "Popups/Broken: no popup class is registered under \"NoSuchPopup\""},
        {"unknown widget type", R"({ "class": "TestPopup", "widgets": [ { "name": "A", "type": "wheel" } ] })",
         "unknown type \"wheel\""},
        {"widget without a name", R"({ "class": "TestPopup", "widgets": [ { "type": "image" } ] })", "has no \"name\""},
        {"two widgets of one name",
         R"({ "class": "TestPopup", "widgets": [ { "name": "A" }, { "name": "A" } ] })", "two widgets are named \"A\""},
        {"parent not yet made",
         R"({ "class": "TestPopup", "widgets": [ { "name": "A", "parent": "B" }, { "name": "B" } ] })",
         "names the parent \"B\""},
        {"bad position", R"({ "class": "TestPopup", "widgets": [ { "name": "A", "portrait": [1] } ] })",
         "widgets[0].portrait: expected two numbers [x, y], got an array"},
        {"bad colour", R"({ "class": "TestPopup", "widgets": [ { "name": "A", "color": "red" } ] })",
         "widgets[0].color: expected \"#RRGGBB\" or four numbers from 0 to 1, got a string"},
        {"action off a button", R"({ "class": "TestPopup", "widgets": [ { "name": "A", "action": "Close" } ] })",
         "the only action is \"Close\", on a button"},
        {"selected names nothing", R"({ "class": "TestPopup", "selected": "Gone" })", "\"selected\" names no widget"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Drops the template of the previous case. Without this the "missing" case would depend on
        // its place in the list, since it sets no overlay of its own.
        Resources::ClearOverlays();
        if (test.text) {
            Resources::SetOverlay("Popups/Broken", test.text);
        }
        // The number of children is compared, not just the popup count, because a panel made
        // before the template failed would stay on the canvas and block the pointer.
        const std::size_t childrenBefore = scene->canvas->Children().size();
        // Lives for one case, so a message logged by an earlier case cannot satisfy this one.
        ScopedLogCapture log;
        scene->OpenPopup<TestPopup>("Popups/Broken");
        Frames(5);
        EXPECT_TRUE(log.Contains(test.logged));
        EXPECT_FALSE(scene->IsPopupOpen());
        EXPECT_EQ(scene->canvas->Children().size(), childrenBefore) << "no panel left behind";
    }
}

TEST_F(BaseSceneTest, FailingPopupCodeIsLoggedAndKeepsTheStacksInStep)
{
    struct Throwing : Popup {
        void OnCreate() override
        {
            // The base set-up is complete when the exception comes, so the scene has to discard a
            // popup that is already partly built.
            Popup::OnCreate();
            throw std::runtime_error("no data");
        }
    };
    RegisterPopupClass<Throwing>("Throwing");
    Resources::SetOverlay("Popups/Throwing", "{}");
    ScopedLogCapture log;
    scene->OpenPopup("Popups/Throwing");
    Frames(4);
    EXPECT_TRUE(log.Contains("Popups/Throwing: the popup class \"Throwing\" failed to set itself up (no data)"));
    EXPECT_FALSE(scene->IsPopupOpen());

    // A failing callback is treated differently from a failing OnCreate: the popup itself is
    // sound, so it still goes onto the stack, and its panel with it. Popup and panel have to be
    // kept or dropped together, or the indices of PopupAt and PanelAt would no longer match.
    scene->OpenPopup<TestPopup>("Popups/Still", [](TestPopup*) { throw std::runtime_error("bad level"); });
    Frames(4);
    EXPECT_TRUE(log.Contains("Popups/Still: the opener's callback failed (bad level)"));
    ASSERT_EQ(scene->PopupCount(), 1u);
    EXPECT_NE(scene->PanelAt(0), nullptr);
}

TEST_F(BaseSceneTest, APopupClosedByItsOwnOpenerNeverReachesTheStack)
{
    TestPopup* back = Open("Popups/Still");
    // The callback runs before the push, so this Close comes when the popup has no stack entry
    // yet. It must neither take the entry of the popup behind nor let its own be added afterwards.
    scene->OpenPopup<TestPopup>("Popups/Still", [](TestPopup* popup) { popup->Close(); });
    Frames(4);
    ASSERT_EQ(scene->PopupCount(), 1u);
    EXPECT_EQ(scene->GetCurrentPopup(), back);
    // Gives the closed popup's panel time to fade out and be destroyed before the panels are
    // counted.
    loop->AdvanceBy(0.3);
    int panels = 0;
    for (const auto& child : scene->canvas->Children()) {
        panels += dynamic_cast<PopupPanel*>(child.get()) ? 1 : 0;
    }
    EXPECT_EQ(panels, 1) << "only the back popup's panel is left";
}

TEST_F(BaseSceneTest, ThePanelCatchesThePointerEvenWhenClear)
{
    auto& behind = scene->canvas->CreateChild<AnimatedButton>("Behind");
    behind.AnchorAt({0.5f, 0.5f}, {400.0f, 400.0f});
    // The button has to be hit without a popup first; otherwise missing it later would prove
    // nothing about the panel.
    behind.raycastTarget = true;
    Frames(1);
    const Vec2 centre{540.0f, 960.0f};
    ASSERT_EQ(Ui::UiSystem::Instance().Raycast(centre, *loop), &behind);
    // False asks for a panel that does not darken. Being invisible must not let the pointer
    // through to the scene.
    Open("Popups/Still", false);
    Frames(1);
    Ui::Widget* hit = Ui::UiSystem::Instance().Raycast(centre, *loop);
    EXPECT_NE(hit, &behind);
    ASSERT_NE(hit, nullptr);
    // Over the popup's own widgets the pointer reaches them; elsewhere the panel takes it.
    Ui::Widget* corner = Ui::UiSystem::Instance().Raycast({10.0f, 10.0f}, *loop);
    EXPECT_EQ(corner, scene->PanelAt(0));
}

// ---- Closing ------------------------------------------------------------------------------

TEST_F(BaseSceneTest, ClosingThePopupsInReverseOrderHandsTheFocusBack)
{
    auto& sceneButton = scene->canvas->CreateChild<AnimatedButton>("Play");
    // The widget that gets the focus once the last popup has closed. While popups remain, the
    // focus goes to the one now in front.
    scene->firstSelected = &sceneButton;
    TestPopup* first = Open("Popups/Animated");
    TestPopup* second = Open("Popups/Animated");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(scene->GetCurrentPopup(), second);
    EXPECT_EQ(Ui::UiSystem::Instance().Selected(), second->okButton);

    scene->CloseCurrentPopup();
    EXPECT_EQ(scene->GetCurrentPopup(), first);
    EXPECT_EQ(Ui::UiSystem::Instance().Selected(), first->okButton);

    scene->CloseCurrentPopup();
    EXPECT_FALSE(scene->IsPopupOpen());
    EXPECT_EQ(Ui::UiSystem::Instance().Selected(), &sceneButton);
}

TEST_F(BaseSceneTest, APopupClosingBehindTheFrontOneTakesOnlyItsOwnEntriesAndPanel)
{
    TestPopup* back = Open("Popups/Still");
    TestPopup* front = Open("Popups/Still");
    ASSERT_TRUE(back && front);
    PopupPanel* backPanel = scene->PanelAt(0);
    PopupPanel* frontPanel = scene->PanelAt(1);
    // The panels are destroyed later in the test, so weak references are needed to ask whether
    // they still exist; the raw pointers may be used only while these hold.
    const WeakRef<PopupPanel> backPanelRef(backPanel);
    const WeakRef<PopupPanel> frontPanelRef(frontPanel);
    Ui::UiSystem::Instance().Select(front->okButton);

    // Removes entry 0 from the popups and the panels alike, so the front popup's panel moves from
    // index 1 to index 0. Taking the top entry instead would remove the wrong popup's panel.
    back->Close();
    ASSERT_EQ(scene->PopupCount(), 1u);
    EXPECT_EQ(scene->GetCurrentPopup(), front);
    EXPECT_EQ(scene->PanelAt(0), frontPanel);
    EXPECT_EQ(Ui::UiSystem::Instance().Selected(), front->okButton) << "the front popup keeps the focus";
    loop->AdvanceBy(0.3);
    EXPECT_FALSE(backPanelRef) << "the closed popup's panel faded and went";
    ASSERT_TRUE(frontPanelRef);
    // Shows that the fade-out was applied to the closed popup's own panel and not to whichever one
    // is in front.
    EXPECT_GT(frontPanel->Alpha(), 0.8f) << "the front popup's panel stays dark";

    front->Close();
    EXPECT_FALSE(scene->IsPopupOpen());
    loop->AdvanceBy(0.3);
    EXPECT_FALSE(frontPanelRef) << "and its own panel goes when it closes later";
}

TEST_F(BaseSceneTest, ClosingTwiceTakesNoSecondEntry)
{
    TestPopup* back = Open("Popups/Still");
    TestPopup* front = Open("Popups/Still");
    int closeEvents = 0;
    front->onClose.Add([&] { ++closeEvents; });
    front->Close();
    // The popup object lives until the end of the frame, so these calls still reach a valid
    // object. They must do nothing: a second removal would take the popup behind off the stack,
    // and onClose would run twice.
    front->Close();
    scene->ClosePopup(*front);
    EXPECT_EQ(closeEvents, 1);
    ASSERT_EQ(scene->PopupCount(), 1u);
    EXPECT_EQ(scene->GetCurrentPopup(), back);
}

TEST_F(BaseSceneTest, AnAnimatedPopupPlaysCloseAndGoesHalfASecondLater)
{
    TestPopup* popup = Open("Popups/Animated");
    const WeakRef<Popup> reference(popup);
    // Lets the opening animation finish, so that the popup starts closing from full scale and
    // opacity.
    loop->AdvanceBy(PopupAnimator::OpenDuration);
    EXPECT_FLOAT_EQ(popup->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(popup->opacity, 1.0f);

    popup->Close();
    EXPECT_EQ(popup->animator->CurrentState(), "Close");
    // Just short of the half second that the closing animation is given. The next step brings the
    // total to 0.51, past the end.
    loop->AdvanceBy(0.49);
    ASSERT_TRUE(reference) << "still animating";
    EXPECT_LT(popup->opacity, 1.0f);
    loop->AdvanceBy(0.02);
    EXPECT_FALSE(reference);
}

TEST_F(BaseSceneTest, APopupWithoutAnimatorGoesAtTheEndOfTheFrame)
{
    TestPopup* popup = Open("Popups/Still");
    const WeakRef<Popup> reference(popup);
    EXPECT_FALSE(popup->animator.has_value());
    popup->Close();
    // Close does not destroy the popup on the spot, so code that is still running inside it, such
    // as a button's action, can return normally.
    EXPECT_TRUE(reference);
    Frames(1);
    EXPECT_FALSE(reference);
}

TEST_F(BaseSceneTest, ClosingWithNothingOpenIsLoggedAndHarmless)
{
    ScopedLogCapture log;
    // Both ways of closing have to cope with an empty stack: a log entry, no exception and no
    // change of state.
    scene->CloseCurrentPopup();
    scene->ClosePopup();
    EXPECT_TRUE(log.Contains("none open"));
    EXPECT_FALSE(scene->IsPopupOpen());
}

// ---- Panel fades --------------------------------------------------------------------------

TEST_F(BaseSceneTest, TheDarkPanelRestsJustUnderItsTarget)
{
    Open("Popups/Still");
    PopupPanel* panel = scene->PanelAt(0);
    std::vector<float> written;
    for (int frame = 0; frame < 30; ++frame) {
        // Read before each frame, so the first entry is the value at opening and the last one is
        // the value one frame before rest is read. Their equality at the end therefore means that
        // a whole frame passed without a write.
        written.push_back(panel->Alpha());
        Frames(1);
    }
    const float rest = panel->Alpha();
    // Below the target by less than a float step can round to it; it never goes above.
    EXPECT_LE(rest, BaseScene::PanelAlpha);
    // The last write came with f at most one frame's step below 1.
    const float step = float(Frame / BaseScene::PanelFadeTime);
    // The fade may stop one frame's share short of the target, hence the factor; the small
    // constant allows for float rounding.
    EXPECT_GE(rest, BaseScene::PanelAlpha * (1.0f - step) - 1e-4f);
    for (std::size_t index = 1; index < written.size(); ++index) {
        EXPECT_GE(written[index], written[index - 1]) << "rises steadily, frame " << index;
    }
    EXPECT_EQ(written.back(), rest) << "no write after the fade ended";
}

TEST_F(BaseSceneTest, APanelThatDoesNotDarkenStaysClearAndStillGoesOnClose)
{
    TestPopup* popup = Open("Popups/Still", false);
    PopupPanel* panel = scene->PanelAt(0);
    const WeakRef<PopupPanel> reference(panel);
    Frames(20);
    // Stays exactly zero, since no fade-in is started for a panel that does not darken.
    EXPECT_EQ(panel->Alpha(), 0.0f);
    EXPECT_TRUE(panel->raycastTarget) << "it still catches the pointer";
    popup->Close();
    loop->AdvanceBy(0.1);
    // A clear panel is not removed at once: it is still there 0.1 seconds after closing and gone
    // at 0.25, like one that fades visibly.
    ASSERT_TRUE(reference);
    EXPECT_EQ(panel->Alpha(), 0.0f);
    loop->AdvanceBy(0.15);
    EXPECT_FALSE(reference);
}

TEST_F(BaseSceneTest, ClosingDuringTheFadeInFadesOutWithoutTheFadeInFightingBack)
{
    TestPopup* popup = Open("Popups/Still");
    PopupPanel* panel = scene->PanelAt(0);
    // Stops partway through the fade-in, so that an unfinished fade and the fade-out could both
    // want to write the alpha.
    Frames(3);
    const float reached = panel->Alpha();
    popup->Close();
    float previous = reached;
    for (int frame = 0; frame < 10; ++frame) {
        Frames(1);
        // The panel is destroyed when its fade-out ends, so its presence has to be checked before
        // the pointer is used again.
        if (!scene->canvas->Find("Panel")) {
            break;
        }
        EXPECT_LE(panel->Alpha(), previous) << "frame " << frame;
        previous = panel->Alpha();
    }
}

// ---- Decoration under a shade -------------------------------------------------------------

TEST_F(BaseSceneTest, TheDecorationHoldsOnceTheShadeIsDownAndGoesOnAsItLifts)
{
    TestPopup* popup = Open("Popups/Still");
    Frames(3);
    EXPECT_TRUE(scene->holds.empty()) << "still fading in: what lies under shows and goes on";
    // Added to the three frames above, this takes the fade-in past its end. The hold comes exactly
    // once, not on every frame the shade is down.
    loop->AdvanceBy(BaseScene::PanelFadeTime);
    EXPECT_EQ(scene->holds, std::vector<bool>{true});
    EXPECT_TRUE(scene->IsDecorationHeld());
    popup->Close();
    // At once, not after the fade-out: the scene coming back into view moves.
    EXPECT_EQ(scene->holds, (std::vector<bool>{true, false}));
    EXPECT_FALSE(scene->IsDecorationHeld());
    // Long enough for the panel to fade and go, which must not bring a further call.
    loop->AdvanceBy(1.0);
    EXPECT_EQ(scene->holds.size(), 2u);
}

TEST_F(BaseSceneTest, TheDecorationHoldsWhileAnyShadingPopupStaysOpen)
{
    struct Case {
        const char* what;
        bool backDarkens;
        bool frontDarkens;
        bool closeFrontFirst;
        /// Held while both are open, and once the first of them closed.
        bool heldWithBoth;
        bool heldWithOne;
    };
    const Case cases[] = {
        {"two shades, the front one closed first", true, true, true, true, true},
        {"two shades, the one behind closed first", true, true, false, true, true},
        {"a clear popup over a shade, closed first", true, false, true, true, true},
        {"a clear popup over a shade, the shade closed first", true, false, false, true, false},
        {"two clear popups", false, false, true, false, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TestPopup* back = Open("Popups/Still", test.backDarkens);
        TestPopup* front = Open("Popups/Still", test.frontDarkens);
        ASSERT_TRUE(back && front);
        // Both fade-ins must be over before the check, because a shade counts only once it is
        // fully down.
        loop->AdvanceBy(0.5);
        EXPECT_EQ(scene->IsDecorationHeld(), test.heldWithBoth);
        (test.closeFrontFirst ? front : back)->Close();
        EXPECT_EQ(scene->IsDecorationHeld(), test.heldWithOne);
        (test.closeFrontFirst ? back : front)->Close();
        EXPECT_FALSE(scene->IsDecorationHeld());
        // Clears away popups and panels that are still closing, so each case starts with an empty
        // stack.
        loop->AdvanceBy(1.0);
        ASSERT_FALSE(scene->IsPopupOpen());
    }
}

TEST_F(BaseSceneTest, APopupClosedDuringItsFadeInNeverHoldsTheDecoration)
{
    TestPopup* popup = Open("Popups/Still");
    Frames(3);
    popup->Close();
    loop->AdvanceBy(1.0);
    // Empty means that no release was sent either: the scene is told to let go only after it has
    // been told to hold.
    EXPECT_TRUE(scene->holds.empty());
}

TEST_F(BaseSceneTest, AButtonWithTheCloseActionClosesItsPopupAndTheSoundsPlay)
{
    AudioClipLibrary::Instance().Clear();
    // Sets the preference explicitly, so the outcome does not depend on a stored value.
    PreferenceStore::Instance().SetInt("sound_enabled", 1);
    SoundManager::Create(*loop, {"PopupOpen", "PopupClose"});
    // Leaves out "animated", so the popup lives on for half a second after closing and can still
    // be asked for IsClosing below.
    Resources::SetOverlay("Popups/Closable", R"({ "class": "TestPopup", "openSound": "PopupOpen",
        "closeSound": "PopupClose",
        "widgets": [ { "name": "CloseButton", "type": "button", "action": "Close" } ] })");
    TestPopup* popup = Open("Popups/Closable");
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(Audio().Log().empty());
    EXPECT_EQ(Audio().Log().back().name, "PopupOpen");
    popup->WidgetAs<AnimatedButton>("CloseButton")->OnSubmit();
    // The close action is a button action like any other and runs only after the press delay, not
    // within OnSubmit.
    loop->AdvanceBy(AnimatedButton::ActionDelay);
    EXPECT_FALSE(scene->IsPopupOpen());
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_EQ(Audio().Log().back().name, "PopupClose");
}

TEST_F(BaseSceneTest, AClosingPopupTakesNoMorePresses)
{
    Resources::SetOverlay("Popups/TwoButtons", R"({ "class": "TestPopup", "widgets": [
        { "name": "CloseButton", "type": "button", "action": "Close" },
        { "name": "RetryButton", "type": "button" } ] })");
    TestPopup* popup = Open("Popups/TwoButtons");
    auto* retry = popup->WidgetAs<AnimatedButton>("RetryButton");
    int retries = 0;
    retry->onClick.Add([&] { ++retries; });
    // Both presses are accepted at time 0 and due at 0.1. The close runs first, and from then on
    // the other button's pending action has to be dropped.
    popup->WidgetAs<AnimatedButton>("CloseButton")->OnSubmit();
    retry->OnSubmit(); // pressed in the same moment: its action would land on a closing popup
    loop->AdvanceBy(0.2);
    EXPECT_TRUE(popup->IsClosing());
    // At 0.2 the popup is still playing its closing animation, which lasts until about 0.6, so the
    // button exists and receives the press but must not act on it.
    retry->OnSubmit();
    loop->AdvanceBy(0.2);
    EXPECT_EQ(retries, 0);
}

// Works on the template files themselves instead of overlays, and without the fixture, so it sets
// up the platform and the loop on its own.
TEST(PopupTemplates, EveryShippedTemplateReadsAndTheLoadingPopupOpens)
{
    const std::vector<std::string> paths = Resources::ListText("Popups");
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::optional<std::string> text = Resources::LoadText(path);
        ASSERT_TRUE(text);
        ScopedLogCapture log;
        const std::optional<PopupTemplate> parsed = PopupTemplate::Parse(path, *text);
        EXPECT_TRUE(parsed.has_value());
        // A template that parses but logs a complaint fails as well.
        EXPECT_TRUE(log.Lines().empty());
    }
    Platform::ResetToHeadless();
    GameLoop loop;
    auto& scene = loop.SceneRoot().CreateChild<BaseScene>("Scene");
    scene.OpenPopup<LoadingPopup>("Popups/LoadingPopup");
    for (int frame = 0; frame < 5; ++frame) {
        loop.Step(1.0 / 60.0);
    }
    ASSERT_TRUE(scene.IsPopupOpen());
    EXPECT_NE(dynamic_cast<LoadingPopup*>(scene.GetCurrentPopup()), nullptr);
}

// ---- Orientation --------------------------------------------------------------------------

TEST_F(BaseSceneTest, WidgetsTakeTheirPlaceForTheOrientation)
{
    TestPopup* popup = Open("Popups/Animated");
    auto* title = dynamic_cast<Ui::Widget*>(popup->Find("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->anchoredPosition, Vec2(0.0f, 150.0f));
    // The layout follows the window size when the next frame runs; the popup does not have to be
    // reopened.
    Window().Resize({1920, 1080});
    Frames(1);
    EXPECT_EQ(title->anchoredPosition, Vec2(-200.0f, 0.0f));
    EXPECT_TRUE(popup->IsLandscapeLayout());
    // The layout is landscape only when the screen is wider than it is high, so equal sides bring
    // the portrait position back.
    Window().Resize({1080, 1080});
    Frames(1);
    EXPECT_EQ(title->anchoredPosition, Vec2(0.0f, 150.0f)) << "a square screen is portrait";
}

TEST_F(BaseSceneTest, AMissingWidgetIsLoggedWithTheTemplatePath)
{
    TestPopup* popup = Open("Popups/Still");
    ScopedLogCapture log;
    // Both failures, a missing name and a widget of the wrong type, return null and log the
    // reason, so callers have to check the result.
    EXPECT_EQ(popup->Widget("Nothing"), nullptr);
    EXPECT_TRUE(log.Contains("Popups/Still: no widget named \"Nothing\""));
    EXPECT_EQ(popup->WidgetAs<Ui::Text>("OkButton"), nullptr);
    EXPECT_TRUE(log.Contains("not of the type"));
}

// ---- Hiding a row -------------------------------------------------------------------------

// A settings-like panel: rows 100 apart between a title and a button, a close button hung from
// the top corner. Hiding a row must leave no gap: the rows keep their spacing, the panel loses
// one pitch, and the corner button keeps its corner, in both orientations.
constexpr const char* RowsTemplate = R"({
  "class": "TestPopup",
  "size": [600, 700],
  "animated": false,
  "widgets": [
    { "name": "Frame", "type": "image", "stretch": true },
    { "name": "Close", "type": "button", "size": [100, 100], "anchor": [1, 1], "portrait": [-10, -10] },
    { "name": "Title", "type": "text", "size": [400, 80], "portrait": [0, 250], "landscape": [0, 230] },
    { "name": "RowA", "type": "text", "size": [200, 80], "portrait": [-100, 100], "landscape": [-100, 80] },
    { "name": "RowB", "type": "text", "size": [200, 80], "portrait": [-100, 0], "landscape": [-100, -20] },
    { "name": "RowBSwitch", "type": "button", "size": [150, 60], "portrait": [150, 0], "landscape": [150, -20] },
    { "name": "RowBLabel", "type": "text", "size": [150, 60], "parent": "RowBSwitch" },
    { "name": "RowC", "type": "text", "size": [200, 80], "portrait": [-100, -100], "landscape": [-100, -120] },
    { "name": "Save", "type": "button", "size": [300, 120], "portrait": [0, -250], "landscape": [0, -270] }
  ]
})";

// Positions count from the panel's centre, so a panel that shrinks by 100 moves the widgets above
// the gap down by 50 and those below it up by 50. Without RowB the Title goes from 250 to 200 and
// RowC from -100 to -50. Save has no row below it, so its own height of 120 is lost and all that
// remains of the rows moves down by 60: RowA from 100 to 40. Close hangs from the corner and keeps
// its -10.
TEST_F(BaseSceneTest, AHiddenRowLeavesNoGapInEitherOrientation)
{
    Resources::SetOverlay("Popups/Rows", RowsTemplate);
    struct Place {
        const char* widget;
        float portraitY;
        float landscapeY;
    };
    const struct {
        const char* name;
        std::vector<std::string_view> row;
        float height;
        std::vector<Place> places;
    } cases[] = {
        {"a middle row: one pitch less", {"RowB", "RowBSwitch"}, 600.0f,
         {{"Title", 200, 180}, {"RowA", 50, 30}, {"RowC", -50, -70}, {"Save", -200, -220}, {"Close", -10, -10}}},
        {"the bottom row: its own height less", {"Save"}, 580.0f,
         {{"Title", 190, 170}, {"RowA", 40, 20}, {"RowB", -60, -80}, {"RowC", -160, -180}, {"Close", -10, -10}}},
        {"a row named wrongly: nothing moves", {"RowZ"}, 700.0f, {{"Title", 250, 230}, {"RowB", 0, -20}}},
    };
    for (const auto& entry : cases) {
        TestPopup* popup = Open("Popups/Rows");
        ASSERT_NE(popup, nullptr) << entry.name;
        popup->RemoveRow(entry.row);
        popup->RemoveRow(entry.row); // a second call finds the row hidden already
        EXPECT_EQ(popup->sizeDelta.y, entry.height) << entry.name;
        for (std::string_view hidden : entry.row) {
            // The wrongly named row has no widget, so there is nothing to check for it here.
            if (Node* widget = popup->Find(hidden)) {
                EXPECT_FALSE(widget->IsActiveSelf()) << entry.name << ": " << hidden;
            }
        }
        // Each layout is applied after the row was removed, so RemoveRow must have changed the
        // stored positions of both orientations and not just the current one.
        for (const bool landscape : {false, true}) {
            popup->ApplyOrientation(landscape);
            for (const Place& place : entry.places) {
                auto* widget = dynamic_cast<Ui::Widget*>(popup->Find(place.widget));
                ASSERT_NE(widget, nullptr);
                EXPECT_EQ(widget->anchoredPosition.y, landscape ? place.landscapeY : place.portraitY)
                    << entry.name << ": " << place.widget << (landscape ? " in landscape" : " in portrait");
            }
        }
        auto* label = dynamic_cast<Ui::Widget*>(popup->Find("RowBLabel"));
        ASSERT_NE(label, nullptr);
        // Its parent may have moved already; shifting the child as well would move it twice.
        EXPECT_EQ(label->anchoredPosition, Vec2(0.0f, 0.0f)) << entry.name << ": a child keeps its place in its parent";
        popup->Close();
        // The popup has no animator and is gone after these frames, so the next case builds a new
        // one with every row in place.
        Frames(2);
    }
}
