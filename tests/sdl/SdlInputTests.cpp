// The SDL input device on SDL's "dummy" video driver: events pushed into SDL's queue come out as
// engine events, with mouse and the first finger as the one pointer and everything else dropped.

#include "engine/Keys.h"
#include "engine/Platform.h"
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include "sdl/DummyVideoTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Cordelo::Core;

namespace {

// Each test pushes raw SDL events and then polls the engine's input device once, comparing the
// whole batch. The helpers fill in only the fields a test needs and leave the rest zero.
class SdlInputTest : public Cordelo::Tests::DummyVideoTest {
protected:
    void SetUp() override
    {
        DummyVideoTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // device setup would go on in a test already marked as skipped.
        if (IsSkipped()) {
            return;
        }
        Sdl::WindowOptions options;
        options.logicalSize = {540, 960};
        ASSERT_TRUE(Sdl::InstallDevices(options));
        // Whatever opening the window queued is read and thrown away, because the tests compare
        // exact event counts.
        std::vector<InputEvent> startup;
        Platform::Input().Poll(startup); // window shown, focus and the like
    }
    std::vector<InputEvent> Poll()
    {
        std::vector<InputEvent> events;
        Platform::Input().Poll(events);
        return events;
    }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the values must go into the member that matches the type. A
        // motion has no button to set, and `button` is ignored for it.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = which;
        }
        // SDL copies the event into its queue, so the local variable may go out of scope
        // afterwards.
        SDL_PushEvent(&event);
    }
    // Here x and y are fractions of the window from 0 to 1, unlike the pixel positions Mouse
    // takes.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // Only the key code is set; the scancode stays zero, so the engine's translation has to work
    // from the key code.
    static void Key(SDL_Keycode key)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
};

TEST_F(SdlInputTest, TheLeftMouseButtonIsThePointerAndOtherButtonsAreDropped)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEMOTION, 110, 220);
    Mouse(SDL_MOUSEBUTTONDOWN, 110, 220, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONUP, 120, 230);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID); // a touch seen as mouse
    const auto events = Poll();
    // Five events go in and three come out: the right button's press and the press marked as
    // coming from touch are missing.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_FLOAT_EQ(events[0].position.x, 100.0f);
    EXPECT_FLOAT_EQ(events[0].position.y, 200.0f);
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_FLOAT_EQ(events[2].position.y, 230.0f);
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndASecondFingerStartsNothing)
{
    Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f);
    Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 2, 0.2f, 0.2f);
    Finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    // Finger 2 was down before but never became the pointer. Its new press counts because finger 1
    // has been lifted by then.
    Finger(SDL_FINGERDOWN, 2, 0.25f, 0.75f); // after the first lifted, a new touch is the pointer
    const auto events = Poll();
    // Finger positions are fractions of the window.
    const ScreenSize size = Platform::Window().Size();
    // The real window size is used because the window may be smaller than the 540x960 asked for.
    // At full size the first press would land at (270, 240).
    const float width = float(size.width);
    const float height = float(size.height);
    // Seven events go in and four come out: press, move and lift of finger 1, then the new press
    // of finger 2. The three events finger 2 sent while finger 1 was down are gone.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_FLOAT_EQ(events[0].position.x, 0.5f * width);
    EXPECT_FLOAT_EQ(events[0].position.y, 0.25f * height);
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_FLOAT_EQ(events[1].position.y, 0.5f * height);
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[3].type, InputEventType::PointerDown);
    EXPECT_FLOAT_EQ(events[3].position.x, 0.25f * width);
}

TEST_F(SdlInputTest, KeysArriveAsEngineKeyCodes)
{
    struct Case {
        SDL_Keycode sdl;
        int engine;
    };
    // Several SDL keys may share one engine code: both Enter keys give KeyEnter, and the Android
    // back button acts as Escape. Caps Lock stands for keys without a mapping, which still arrive,
    // as KeyUnknown.
    const Case cases[] = {{SDLK_UP, KeyUp},       {SDLK_RIGHT, KeyRight}, {SDLK_RETURN, KeyEnter}, {SDLK_KP_ENTER, KeyEnter},
                          {SDLK_ESCAPE, KeyEscape}, {SDLK_a, KeyA},         {SDLK_SPACE, KeySpace},  {SDLK_F1, KeyF1},
                          {SDLK_AC_BACK, KeyEscape}, {SDLK_CAPSLOCK, KeyUnknown}};
    for (const Case& c : cases) {
        Key(c.sdl);
    }
    const auto events = Poll();
    // The sizes must match before the loop, which pairs events with cases by index and so also
    // checks that their order is kept.
    ASSERT_EQ(events.size(), std::size(cases));
    for (std::size_t index = 0; index < events.size(); ++index) {
        EXPECT_EQ(events[index].type, InputEventType::KeyDown);
        EXPECT_EQ(events[index].key, cases[index].engine) << "SDL key " << cases[index].sdl;
    }
}

TEST_F(SdlInputTest, TheWindowStartsPortraitAndFitsTheDesktop)
{
    const ScreenSize size = Platform::Window().Size();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_TRUE(size.IsPortrait());
    EXPECT_LE(size.height, usable.h);
    EXPECT_LE(size.height, 960);
    // The window keeps the 9:16 shape when it is shrunk. The tolerance leaves room for whole-pixel
    // sizes: 394x700 gives 0.5629 against 0.5625.
    EXPECT_NEAR(float(size.width) / float(size.height), 540.0f / 960.0f, 0.01f);
    // On a desktop with less usable height than this, only the upper limits and the shape above
    // are checked, as the window may have been shrunk to fit.
    if (usable.h >= 1100) {
        EXPECT_EQ(size.height, 960) << "a desktop with room keeps the logical size";
    }
}

} // namespace
