// The banner: a strip of gameplay tips in the map's slot, shown in landscape and hidden in
// portrait, following the orientation manager's turns (noticed within a second), and never before
// the title screen initialised the banner side.

#include "SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/ui/Text.h"
#include "presentation/LayoutManager.h"
#include "progression/AdManager.h"
#include "progression/TipBanner.h"

namespace Cordelo::Game::Testing {
namespace {

class TipBannerTest : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        Core::OrientationManager::Create(*loop);
        UI::TipBanner::Create(*loop);
        Store().SetInt(Common::PreferenceKeys::NextLevel, 2);
    }
    void TearDown() override
    {
        Common::AdManager::Reset();
        SceneFlowTest::TearDown();
    }
    /// Whole frames, as a running game has them (the virtual clock alone may jump over frames).
    void RunFrames(double seconds)
    {
        for (double run = 0.0; run < seconds; run += loop->frameStep) {
            loop->Step(loop->frameStep);
        }
    }
    void Turn(Core::ScreenSize size)
    {
        dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize(size);
    }
    bool BannerShown()
    {
        Core::Node* strip = UI::TipBanner::current ? UI::TipBanner::current->Strip() : nullptr;
        return strip && strip->IsActiveInHierarchy();
    }
};

TEST_F(TipBannerTest, ShownInLandscapeHiddenInPortraitFollowingTheTurns)
{
    Turn({1920, 1080});
    Open("HomeScene"); // initialises the banner side
    Open("LevelScene");
    EXPECT_TRUE(BannerShown());
    const auto* slot = Find<Core::Ui::Widget>("BannerSlot");
    ASSERT_NE(slot, nullptr);
    // Inside the grass left of the map: clear of the map's road and of the screen's edges.
    const Core::PixelRect rect = slot->ScreenRect();
    EXPECT_GE(rect.x, 0.0f);
    EXPECT_LE(rect.x + rect.width, (1920.0f - 1080.0f * slot->FindCanvas()->CurrentScale()) * 0.5f + 1.0f);
    auto* tip = dynamic_cast<Core::Ui::Text*>(UI::TipBanner::current->Strip()->Find("TipText"));
    ASSERT_NE(tip, nullptr);
    const std::string first = tip->text;
    EXPECT_FALSE(first.empty());
    Run(UI::TipBanner::TipSeconds + 0.1);
    EXPECT_NE(tip->text, first) << "the tips turn";

    Turn({1080, 1920});
    RunFrames(0.3);
    EXPECT_TRUE(UI::TipBanner::current->Wanted()) << "a turn is noticed within a second, not at once";
    RunFrames(1.0);
    EXPECT_FALSE(UI::TipBanner::current->Wanted());
    EXPECT_FALSE(BannerShown());
    Turn({1920, 1080});
    RunFrames(1.1);
    EXPECT_TRUE(BannerShown()) << "back in landscape it shows again";
}

TEST_F(TipBannerTest, NoBannerBeforeTheTitleScreenOrInPortrait)
{
    Turn({1920, 1080});
    Open("LevelScene");
    Common::AdManager::RequestBannerAd();
    Run(0.1);
    EXPECT_FALSE(BannerShown()) << "the banner side is not initialised yet";
    Turn({1080, 1920});
    Open("HomeScene");
    Open("LevelScene");
    Common::AdManager::RequestBannerAd();
    Run(0.1);
    EXPECT_FALSE(BannerShown()) << "the map asks for it, but portrait has none";
}

} // namespace
} // namespace Cordelo::Game::Testing
