// The recording platform services: what a headless run and the tests see of opened addresses,
// shared texts and quitting, and the scheme reading the desktop and the browser decide by.

#include "engine/Platform.h"
#include "engine/PlatformServices.h"

#include <gtest/gtest.h>

namespace Cordelo::Core {
namespace {

// The scheme comes back in lower case, so callers can compare it directly: "HTTP" gives "http".
// Text that does not begin with a valid scheme gives an empty result rather than an error.
TEST(AddressScheme, ReadsTheSchemeOrNothing)
{
    const struct {
        const char* address;
        const char* scheme;
    } cases[] = {
        {"https://example.com/jellomix", "https"},
        {"HTTP://EXAMPLE.COM", "http"},
        {"market://details?id=com.cordelo.jellomix", "market"},
        {"mailto:team@example.com", "mailto"},
        {"web+jellomix:level/3", "web+jellomix"},
        {"example.com/jellomix", ""},   // no scheme at all
        {"://nothing", ""},             // empty scheme
        {"3d://model", ""},             // must start with a letter
        {"bad scheme://x", ""},         // no blanks
        {"", ""},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(AddressScheme(entry.address), entry.scheme) << entry.address;
    }
}

TEST(RecordingPlatformServices, OpensOnlyTheSchemesAProgramTakes)
{
    RecordingPlatformServices services;
    EXPECT_TRUE(services.OpenAddress("https://example.com/jellomix"));
    EXPECT_FALSE(services.OpenAddress("market://details?id=com.cordelo.jellomix")) << "a desktop has no store";
    // The list is consulted on each call, so the address refused a moment ago now opens. That is
    // why it ends up in both the opened and the refused list.
    services.handledSchemes.push_back("market");
    EXPECT_TRUE(services.OpenAddress("market://details?id=com.cordelo.jellomix"));
    EXPECT_EQ(services.opened, (std::vector<std::string>{"https://example.com/jellomix", "market://details?id=com.cordelo.jellomix"}));
    EXPECT_EQ(services.refused, (std::vector<std::string>{"market://details?id=com.cordelo.jellomix"}));
}

// The sheet wins when both ways exist, and then nothing is copied. The attempt is recorded in
// shared whatever the outcome, even when neither way is there; copied grows only when the
// clipboard was used.
TEST(RecordingPlatformServices, SharesToTheSheetElseTheClipboard)
{
    const struct {
        bool sheet;
        bool clipboard;
        ShareOutcome outcome;
        std::size_t copies;
    } cases[] = {
        {true, true, ShareOutcome::Sheet, 0},
        {false, true, ShareOutcome::Clipboard, 1},
        {false, false, ShareOutcome::Failed, 0},
    };
    for (const auto& entry : cases) {
        // Made anew for each case, so the recorded counts start from zero.
        RecordingPlatformServices services;
        services.hasShareSheet = entry.sheet;
        services.hasClipboard = entry.clipboard;
        EXPECT_EQ(services.ShareText("Jellomix", "Join me"), entry.outcome);
        ASSERT_EQ(services.shared.size(), 1u);
        EXPECT_EQ(services.shared[0].title, "Jellomix");
        EXPECT_EQ(services.shared[0].text, "Join me");
        EXPECT_EQ(services.copied.size(), entry.copies);
    }
}

TEST(PlatformServices, HeadlessRunsRecordAndTheResetForgets)
{
    Platform::ResetToHeadless();
    auto* recording = dynamic_cast<RecordingPlatformServices*>(&PlatformServices::Instance());
    // Stops the test here if another kind of service is installed, before the pointer is used.
    ASSERT_NE(recording, nullptr);
    EXPECT_TRUE(recording->CanQuit());
    recording->Quit();
    EXPECT_EQ(recording->quitRequests, 1);
    Platform::ResetToHeadless();
    // The instance is asked for again because the reset may have replaced the object behind the
    // earlier pointer. The cast to a reference throws on a wrong type, where the pointer cast
    // above gives null.
    EXPECT_EQ(dynamic_cast<RecordingPlatformServices&>(PlatformServices::Instance()).quitRequests, 0);
}

} // namespace
} // namespace Cordelo::Core
