/*
 * Tests the components that write into UI texts: translated labels, translated dropdowns and the
 * letter by letter reveal. The fixture loads a small table in English and owns the loop whose
 * scene holds the nodes. Translation runs when a component is created and again on each language
 * change, without a frame. The reveal moves on only as the loop steps, so those tests count frames
 * exactly.
 */
#include "presentation/LocalizedText.h"
#include "presentation/TextTypeWriter.h"

#include "engine/GameLoop.h"
#include "engine/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace Cordelo::Localization;
using Cordelo::Core::GameLoop;
using Cordelo::Core::Resources;
namespace Ui = Cordelo::Core::Ui;

namespace {

class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager outlives each test, so its old language and listeners must not reach this
        // one.
        LocalizationManager::Instance().Reset();
        Resources::SetOverlay("TestTexts/table", "Key,enUS,deDE\n"
                                                 "Map.Level,Level {0},Level {0}\n"
                                                 "Home.Play,Play,Spielen\n"
                                                 "Option.One,One,Eins\n"
                                                 "Option.Two,Two,Zwei\n");
        LocalizationManager::Instance().Initialize("TestTexts", "enUS", LocalizationManager::GameLanguages(),
                                                   SystemLanguage::English);
    }
    void TearDown() override
    {
        LocalizationManager::Instance().Reset();
        Resources::ClearOverlays();
    }
    GameLoop loop;
};

} // namespace

TEST_F(LocalizedTextTest, TranslatesAtOnceAndAgainWhenTheLanguageChanges)
{
    auto& label = loop.SceneRoot().CreateChild<Ui::Text>("Label", "Play");
    auto& play = label.CreateChild<LocalizedText>(label, "Home.Play");
    auto& levelLabel = loop.SceneRoot().CreateChild<Ui::Text>("Level", "Level {0}");
    levelLabel.CreateChild<LocalizedTextInt>(levelLabel, "Map.Level", std::vector<int>{7});
    auto& missing = loop.SceneRoot().CreateChild<Ui::Text>("Missing", "Typed in the scene");
    // The key isn't in the table, so the text already on the label serves as the fallback and
    // survives the language change too.
    missing.CreateChild<LocalizedText>(missing, "No.Such.Key");
    EXPECT_EQ(label.text, "Play");
    EXPECT_EQ(levelLabel.text, "Level 7");
    EXPECT_EQ(missing.text, "Typed in the scene");

    LocalizationManager::Instance().SetLanguage("deDE");
    EXPECT_EQ(label.text, "Spielen");
    EXPECT_EQ(missing.text, "Typed in the scene");

    // A destroyed text no longer listens.
    label.DetachChild(play).reset();
    LocalizationManager::Instance().SetLanguage("enUS");
    EXPECT_EQ(label.text, "Spielen");
}

TEST_F(LocalizedTextTest, TranslatesEveryOptionAndTheCaptionOfADropdown)
{
    auto& dropdown = loop.SceneRoot().CreateChild<Ui::Dropdown>("Choice");
    auto& caption = dropdown.CreateChild<Ui::Text>("Caption", "Two");
    dropdown.label = &caption;
    dropdown.options = {"One", "Two"};
    dropdown.SetValue(1, false);
    // Keys belong to options by position, so their order must follow dropdown.options. The
    // selected index 1 is what makes the caption Zwei.
    dropdown.CreateChild<LocalizedDropdown>(dropdown, std::vector<std::string>{"Option.One", "Option.Two"});
    LocalizationManager::Instance().SetLanguage("deDE");
    EXPECT_EQ(dropdown.options, (std::vector<std::string>{"Eins", "Zwei"}));
    EXPECT_EQ(caption.text, "Zwei");
}

TEST_F(LocalizedTextTest, TypewriterRevealsOneLetterAFrameAfterItsDelay)
{
    auto& label = loop.SceneRoot().CreateChild<Ui::Text>("Bubble", "Hi ё");
    auto& writer = label.CreateChild<TextTypeWriter>(label);
    int started = 0;
    int finishedCount = 0;
    writer.onStart.Add([&] { ++started; });
    writer.onFinish.Add([&] { ++finishedCount; });
    writer.delayToStart = 0.5f;
    writer.Start();
    EXPECT_EQ(label.text, "");
    // Two steps of 0.25 add up to exactly 0.5 in binary, so the delay ends on the second step
    // without a rounding error. That same step already shows the first letter.
    loop.Step(0.25);
    EXPECT_EQ(started, 0);
    loop.Step(0.25);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(label.text, "H");
    loop.Step(0.016);
    loop.Step(0.016);
    EXPECT_EQ(label.text, "Hi ");
    // In UTF-8 this letter takes two bytes. Revealing byte by byte would show a broken character
    // for one frame.
    loop.Step(0.016); // the Cyrillic letter arrives whole
    EXPECT_EQ(label.text, "Hi ё");
    // All letters are out by now; one further frame is allowed before the end is reported.
    loop.Step(0.016);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(writer.finished);
}

TEST_F(LocalizedTextTest, ChangingTheTextMidRevealRestartsFromAnEmptyLabel)
{
    auto& label = loop.SceneRoot().CreateChild<Ui::Text>("Bubble");
    auto& writer = label.CreateChild<TextTypeWriter>(label);
    // ChangeText starts the reveal itself, so Start isn't called. With no delay each step shows
    // one letter, hence ab after two.
    writer.ChangeText("abcdef", 0.0f);
    loop.Step(0.016);
    loop.Step(0.016);
    EXPECT_EQ(label.text, "ab");
    // The earlier reveal must stop here, or its remaining letters would mix with the new text.
    writer.ChangeText("xy", 0.0f);
    EXPECT_EQ(label.text, "");
    EXPECT_TRUE(loop.RunUntilIdle());
    EXPECT_EQ(label.text, "xy");
}

TEST_F(LocalizedTextTest, DisablingACutShortRevealStillReportsItsEnd)
{
    auto& label = loop.SceneRoot().CreateChild<Ui::Text>("Bubble");
    auto& writer = label.CreateChild<TextTypeWriter>(label);
    int finishedCount = 0;
    writer.onFinish.Add([&] { ++finishedCount; });
    writer.ChangeText("long text", 0.0f);
    loop.Step(0.016);
    writer.SetActive(false);
    // The end is reported at once, without another step, so code waiting for onFinish isn't left
    // hanging when the bubble is hidden.
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(writer.typingRoutine.IsRunning());
    writer.SetActive(true);
    // Enabling the writer again leaves finished false, although the end of the cut reveal was
    // reported.
    EXPECT_FALSE(writer.finished);
}
