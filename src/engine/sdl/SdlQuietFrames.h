#pragma once

// The work a frame with time to spare does ahead, in one order for the desktop and the browser.

namespace Cordelo::Core {
class GameLoop;
}

namespace Cordelo::Core::Sdl {

/// An effect decodes, and a changed HUD number, a turned screen's new picture sizes and an
/// effect's picture are rasterised, in milliseconds at their first use, a stutter when that falls
/// in a cascade. A quiet frame makes one of them ahead: the HUD's next texts first, then the
/// steady new sizes (both follow the play), then the sound effects, then (when asked for) the
/// effects' pictures; the last two are made once.
class QuietFrameChain {
public:
    /// With `picturesAhead`, the effects' pictures are made ahead once the sounds are loaded.
    explicit QuietFrameChain(bool picturesAhead) : picturesAhead(picturesAhead) {}

    /// Makes one thing ahead, the first of the chain that has anything left to make.
    void MakeOneAhead(GameLoop& loop);

    /// New sound files have arrived: they are loaded ahead in turn.
    void SoundsArrived() { soundsAhead = true; }

private:
    bool picturesAhead;
    bool soundsAhead = true;
};

} // namespace Cordelo::Core::Sdl
