#pragma once
// The map's coin video: a trick clip watched to the end earns `rewardedAdCoins` coins, then the
// button rests for four hours ("next_rewarded_video", kept in the store, so a restart does not
// bring it back early). It shows only while a video is ready and that moment has passed.

#include "presentation/AnimatedButton.h"

namespace Cordelo::Core::Ui {
class Text;
}

namespace Cordelo::Game::UI {

class RewardedAdButton : public Core::AnimatedButton {
public:
    /// Seconds between two coin videos.
    static constexpr double RestSeconds = 4.0 * 3600.0;

    RewardedAdButton();

    /// A video is ready and "next_rewarded_video" is absent, empty or not later than now.
    static bool ShouldShow();
    /// Shows or hides the button by ShouldShow.
    void Refresh();
    /// Starts the video, with OnRewardedVideoCompleted as its reward.
    void OnPressed();
    /// The coins, the reward message on the map, the four-hour rest (saved), and the button hides.
    void OnRewardedVideoCompleted();

    Core::Ui::Text* amountText = nullptr;
};

} // namespace Cordelo::Game::UI
