/*
 * Stands between the game and two replaceable services, one for banners and one for rewarded
 * videos. Banner visibility follows the screen orientation once the banner side is initialised. A
 * video runs in two halves: ShowVideoAd mutes the audio and stores the reward callback, and
 * OnVideoAdCompleted undoes both when the service reports the end. All state is static, so one
 * video's switches and callback are held at a time.
 */
#include "progression/AdManager.h"

#include "data/PreferenceKeys.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"

namespace Cordelo::Game::Common {

namespace {
AdService* adService = nullptr;
BannerService* bannerService = nullptr;
Core::ListenerId orientationListener = 0;
// The manager that orientationListener belongs to; the id means nothing to another manager, so the
// two are kept together for Reset.
Core::OrientationManager* listenedTo = nullptr;
} // namespace

bool AdManager::isBannerAdInitialized = false;
bool AdManager::isVideoAdInitialized = false;
bool AdManager::isSoundEnabled = false;
bool AdManager::isMusicEnabled = false;
std::function<void()> AdManager::onVideoAdCompleted;

void AdManager::SetService(AdService* service) { adService = service; }
void AdManager::SetBannerService(BannerService* service) { bannerService = service; }

void AdManager::InitializeBannerAd()
{
    // A repeated call would add a second listener, and each visit to the title screen makes this
    // call.
    if (isBannerAdInitialized) {
        return;
    }
    if (Core::OrientationManager* orientation = Core::OrientationManager::instance) {
        orientationListener = orientation->OrientationChangedEvent.Add(
            [](Core::ScreenOrientation turned) { OnOrientationChangedEvent(turned); });
        listenedTo = orientation;
    }
    // Set before the call below, because RequestBannerAd and HideBannerAd do nothing while it is
    // false.
    isBannerAdInitialized = true;
    // The first orientation is no change: show or hide for the screen as it is now.
    OnOrientationChangedEvent(Core::OrientationManager::CurrentOrientation());
}

void AdManager::RequestBannerAd()
{
    if (isBannerAdInitialized && bannerService) {
        bannerService->ShowBanner();
    }
}

void AdManager::HideBannerAd()
{
    if (isBannerAdInitialized && bannerService) {
        bannerService->HideBanner();
    }
}

void AdManager::OnOrientationChangedEvent(Core::ScreenOrientation orientation)
{
    switch (orientation) {
    case Core::ScreenOrientation::LandscapeLeft:
    case Core::ScreenOrientation::LandscapeRight:
        RequestBannerAd();
        break;
    case Core::ScreenOrientation::Portrait:
    case Core::ScreenOrientation::PortraitUpsideDown:
        HideBannerAd();
        break;
    }
}

void AdManager::InitializeVideoAd() { isVideoAdInitialized = true; }

bool AdManager::IsVideoAdReady() { return isVideoAdInitialized && adService && adService->IsVideoReady(); }

bool AdManager::AreVideosOffered() { return adService && adService->IsOffered(); }

void AdManager::ShowVideoAd(std::function<void()> onCompleted)
{
    if (!IsVideoAdReady()) {
        return;
    }
    const Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    // The switches as the sound manager reads them, so a sound that plays is muted for the video.
    isSoundEnabled = ReadSoundEnabled(store);
    isMusicEnabled = ReadMusicEnabled(store);
    // Only what is on gets muted, and the flag remembers it: with sound on and music off, just the
    // effects are muted now and unmuted afterwards.
    if (isSoundEnabled) {
        Core::Platform::Audio().SetEffectsMuted(true);
    }
    if (isMusicEnabled) {
        Core::Platform::Audio().SetMusicMuted(true);
    }
    // Stored before the service starts, so even an end reported from inside ShowVideo finds it.
    onVideoAdCompleted = std::move(onCompleted);
    adService->ShowVideo([](bool completed) { OnVideoAdCompleted(completed); });
}

void AdManager::OnVideoAdCompleted(bool completed)
{
    if (isSoundEnabled) {
        Core::Platform::Audio().SetEffectsMuted(false);
    }
    if (isMusicEnabled) {
        Core::Platform::Audio().SetMusicMuted(false);
    }
    // Moved out and cleared before it runs, so a callback that starts another video can store its
    // own without losing it here. An aborted video drops it too.
    std::function<void()> callback = std::move(onVideoAdCompleted);
    onVideoAdCompleted = nullptr;
    if (completed && callback) {
        callback();
    }
}

void AdManager::Reset()
{
    // The pointer is used only while it is still the current manager; one that has been replaced
    // is compared but not touched. The installed services stay in place.
    if (listenedTo && listenedTo == Core::OrientationManager::instance) {
        listenedTo->OrientationChangedEvent.Remove(orientationListener);
    }
    listenedTo = nullptr;
    isBannerAdInitialized = false;
    isVideoAdInitialized = false;
    isSoundEnabled = false;
    isMusicEnabled = false;
    onVideoAdCompleted = nullptr;
}

} // namespace Cordelo::Game::Common
