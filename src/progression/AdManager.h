#pragma once
// The game's words for the advertising service. Only the rewarded-video calls the lives popup
// needs are here; with no service installed no video is ever ready and nothing is shown.
//
//   if (AdManager::IsVideoAdReady()) {
//       AdManager::ShowVideoAd([] { /* watched to the end: grant the reward */ });
//   }

#include <functional>

namespace Cordelo::Game::Common {

/// What the advertising facade asks of a real service.
class AdService {
public:
    virtual ~AdService() = default;
    /// Whether a rewarded video can be shown now.
    virtual bool IsVideoReady() const = 0;
    /// Shows a rewarded video and reports its end: true when it was watched to the end.
    virtual void ShowVideo(std::function<void(bool completed)> onEnded) = 0;
};

/// The advertising facade (static only).
class AdManager {
public:
    /// Installs the service (not owned; it must outlive its use); null removes it.
    static void SetService(AdService* service);
    /// Whether a rewarded video can be shown now; false without a service.
    static bool IsVideoAdReady();
    /// Shows a rewarded video; `onCompleted` runs only when it was watched to the end. Nothing
    /// happens without a ready video.
    static void ShowVideoAd(std::function<void()> onCompleted);
};

} // namespace Cordelo::Game::Common
