/*
 * Does one step of the work ahead per call; the call that finds every sound loaded only clears
 * soundsAhead, so pictures begin with the next one.
 */
#include "engine/sdl/SdlQuietFrames.h"

#include "engine/sdl/SdlPlatform.h"

namespace Cordelo::Core::Sdl {

void QuietFrameChain::MakeOneAhead(GameLoop& loop)
{
    if (PrepareNextText(loop) || PrepareSteadyImageSize()) {
        return;
    }
    if (soundsAhead) {
        soundsAhead = LoadNextSoundEffect();
    } else if (picturesAhead) {
        PrepareNextImage(loop);
    }
}

} // namespace Cordelo::Core::Sdl
