#pragma once
// The game's words for the advertising side: a banner and rewarded videos. The services behind
// them are this game's own (a strip of gameplay tips, in-engine "trick clips"), installed by the
// app; with none installed, or before the title screen initialised them, nothing shows and no
// video is ever ready.
//
//   if (AdManager::IsVideoAdReady()) {
//       AdManager::ShowVideoAd([] { /* watched to the end: grant the reward */ });
//   }

#include "presentation/LayoutManager.h"

#include <functional>

namespace Cordelo::Game::Common {

/// What the facade asks of the rewarded-video service.
class AdService {
public:
    virtual ~AdService() = default;
    /// Whether a rewarded video can be shown now.
    virtual bool IsVideoReady() const = 0;
    /// Whether this run offers videos at all, the player's own choice aside: false for a service
    /// turned off at start or with nothing to play, so a switch for the videos would do nothing.
    virtual bool IsOffered() const { return true; }
    /// Shows a rewarded video and reports its end once: true when it was watched to the end.
    virtual void ShowVideo(std::function<void(bool completed)> onEnded) = 0;
};

/// What the facade asks of the banner service.
class BannerService {
public:
    virtual ~BannerService() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

/// The advertising facade (static only).
class AdManager {
public:
    /// Installs the services (not owned; they must outlive their use); null removes one.
    static void SetService(AdService* service);
    static void SetBannerService(BannerService* service);

    /// The banner side, once: listens to the orientation manager's turns. The title screen calls it.
    static void InitializeBannerAd();
    /// Shows the banner, if the banner side was initialised. The map and the game scene call it.
    static void RequestBannerAd();
    static void HideBannerAd();
    /// Landscape (left or right) shows the banner, portrait (either way up) hides it.
    static void OnOrientationChangedEvent(Core::ScreenOrientation orientation);

    /// Marks rewarded videos available; the title screen calls it.
    static void InitializeVideoAd();
    /// The service loads its videos by itself; kept for the scenes that ask.
    static void RequestVideoAd() {}
    /// False before InitializeVideoAd; else whether the service has a video now.
    static bool IsVideoAdReady();
    /// Whether a service stands behind the videos and offers them in this run (whatever the
    /// player chose in the settings); the settings hide their videos switch when not.
    static bool AreVideosOffered();
    /// Mutes what is on (sound effects, music) for the video, remembers `onCompleted` and shows
    /// the video; nothing without a ready video. The muting is the audio device's only: the
    /// player's stored settings never change, so a game closed during a video keeps them.
    static void ShowVideoAd(std::function<void()> onCompleted);
    /// The video ended: sound and music come back as they were; `completed` runs the stored
    /// callback (an aborted video gives nothing).
    static void OnVideoAdCompleted(bool completed);

    static bool IsBannerAdInitialized() { return isBannerAdInitialized; }
    static bool IsVideoAdInitialized() { return isVideoAdInitialized; }
    /// Back to a fresh run: nothing initialised, no pending callback (tests).
    static void Reset();

private:
    static bool isBannerAdInitialized;
    static bool isVideoAdInitialized;
    static bool isSoundEnabled;
    static bool isMusicEnabled;
    static std::function<void()> onVideoAdCompleted;
};

} // namespace Cordelo::Game::Common
