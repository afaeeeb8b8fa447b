#include "progression/AdManager.h"

namespace Cordelo::Game::Common {

namespace {
AdService* adService = nullptr;
} // namespace

void AdManager::SetService(AdService* service) { adService = service; }

bool AdManager::IsVideoAdReady() { return adService && adService->IsVideoReady(); }

void AdManager::ShowVideoAd(std::function<void()> onCompleted)
{
    if (!IsVideoAdReady()) {
        return;
    }
    adService->ShowVideo([onCompleted = std::move(onCompleted)](bool completed) {
        // An aborted video gives no reward.
        if (completed && onCompleted) {
            onCompleted();
        }
    });
}

} // namespace Cordelo::Game::Common
