#pragma once
// Device-neutral codes for keys, controller buttons and controller axes, as carried by InputEvent::key.
// Printable keys use their lower-case ASCII code, so 'a' is Key::A.

namespace Cordelo::Core {

enum Key : int {
    KeyUnknown = 0,
    KeyBackspace = 8,
    KeyTab = 9,
    KeyEnter = 13,
    KeyEscape = 27,
    KeySpace = 32,
    Key0 = '0',
    Key1 = '1',
    Key2 = '2',
    Key3 = '3',
    Key4 = '4',
    Key9 = '9',
    KeyA = 'a',
    KeyD = 'd',
    KeyE = 'e',
    KeyF = 'f',
    KeyP = 'p',
    KeyQ = 'q',
    KeyS = 's',
    KeyW = 'w',
    KeyZ = 'z',
    KeyUp = 1000,
    KeyDown,
    KeyLeft,
    KeyRight,
    KeyPageUp,
    KeyPageDown,
    KeyHome,
    KeyEnd,
    KeyF1 = 1100,
    KeyF10 = 1109,
    KeyF11 = 1110,
    KeyF12 = 1111,
};

/// Controller buttons in the common layout (A at the bottom of the four face buttons).
enum ControllerButton : int {
    ButtonA = 0,
    ButtonB,
    ButtonX,
    ButtonY,
    ButtonBack,
    ButtonGuide,
    ButtonStart,
    ButtonLeftStick,
    ButtonRightStick,
    ButtonLeftShoulder,
    ButtonRightShoulder,
    ButtonDpadUp,
    ButtonDpadDown,
    ButtonDpadLeft,
    ButtonDpadRight,
};

/// Controller axes; sticks are -1..1 (y positive downwards), triggers 0..1.
enum ControllerAxis : int {
    AxisLeftX = 0,
    AxisLeftY,
    AxisRightX,
    AxisRightY,
    AxisTriggerLeft,
    AxisTriggerRight,
};

} // namespace Cordelo::Core
