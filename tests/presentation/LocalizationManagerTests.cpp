/*
 * Tests the lookup of translated texts, from choosing a language to filling placeholders. The
 * manager is a single shared instance and the tables are overlays in the shared resources, so the
 * fixture resets both before and after each test. A test puts a table in place, calls Initialize,
 * which reads it, and then looks keys up. Failures are expected to write a log message and return
 * the caller's fallback, so many tests capture the log around the calls.
 */
#include "presentation/LocalizationManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

using namespace Cordelo::Localization;
using Cordelo::Core::Resources;
using Cordelo::Core::ScopedLogCapture;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalizationManager::Instance().Reset();
        Resources::ClearOverlays();
    }
    void TearDown() override
    {
        LocalizationManager::Instance().Reset();
        Resources::ClearOverlays();
    }
    // The folder part of this path must equal the name the tests pass to Initialize, or the table
    // isn't found.
    static void Table(const std::string& text) { Resources::SetOverlay("TestLocalization/table", text); }
    static LocalizationManager& Manager() { return LocalizationManager::Instance(); }
};

// Holds the edge cases on purpose: an empty German cell, a key that occurs twice and a text with a
// placeholder.
const char* const SampleTable = "Key,enUS,deDE\n"
                                "Hud.Moves,Moves,Züge\n"
                                "Only.English,Hello,\n"
                                "Hud.Moves,Second row,Zweite Zeile\n"
                                "Lives.NextIn,Next life in {0},Nächstes Leben in {0}\n";

} // namespace

TEST_F(LocalizationTest, PicksTheLanguageOfTheDeviceOrTheDefault)
{
    struct Case {
        SystemLanguage device;
        const char* expected;
    };
    // Chinese gives zhCN although the table has no such column, so the choice depends on the list
    // of game languages and not on the table. The two more specific Chinese values have no match
    // in that list and fall to the default.
    const std::vector<Case> cases = {
        {SystemLanguage::German, "deDE"},
        {SystemLanguage::Korean, "enUS"},
        {SystemLanguage::Chinese, "zhCN"},
        {SystemLanguage::ChineseSimplified, "enUS"},
        {SystemLanguage::ChineseTraditional, "enUS"},
    };
    for (const Case& c : cases) {
        Manager().Reset();
        Table(SampleTable);
        Manager().Initialize("TestLocalization", "enUS", LocalizationManager::GameLanguages(), c.device);
        EXPECT_EQ(Manager().Language(), c.expected);
    }
}

TEST_F(LocalizationTest, ReadsTheDesktopLocaleAsASystemLanguage)
{
    struct Case {
        const char* locale;
        SystemLanguage expected;
    };
    // The encoding after the dot plays no part, but the territory can: zh_TW differs from zh_CN. A
    // language without a value of its own becomes Other.
    const std::vector<Case> cases = {
        {"de_DE.UTF-8", SystemLanguage::German}, {"pt_BR", SystemLanguage::Portuguese},
        {"C", SystemLanguage::English},          {"zh_CN.UTF-8", SystemLanguage::Chinese},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional}, {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"sv_SE", SystemLanguage::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.expected) << c.locale;
    }
}

TEST_F(LocalizationTest, LooksUpWithTheFirstRowWinningAndTheCallersFallbackOtherwise)
{
    Table(SampleTable);
    Manager().Initialize("TestLocalization", "enUS", LocalizationManager::GameLanguages(), SystemLanguage::German);
    // The key has two rows; the later one, Zweite Zeile, must not replace the first.
    EXPECT_EQ(Manager().Localize("Hud.Moves", "Moves"), "Züge");
    // The German cell is empty but present: an empty text is a translation.
    EXPECT_EQ(Manager().Localize("Only.English", "Hi"), "");
    ScopedLogCapture log;
    EXPECT_EQ(Manager().Localize("Missing.Key", "Fallback"), "Fallback");
    EXPECT_TRUE(log.Contains("Translation not found: Missing.Key"));
    // The translation is looked up first and filled afterwards, so each language can put {0} where
    // its grammar needs it.
    EXPECT_EQ(Manager().Localize("Lives.NextIn", "Next life in {0}", {std::string("04:59")}), "Nächstes Leben in 04:59");
}

TEST_F(LocalizationTest, EveryFailureLogsItsMessageAndShowsTheFallback)
{
    ScopedLogCapture log;
    // Nothing has called Initialize since the reset in SetUp, which is the first failure under
    // test.
    EXPECT_EQ(Manager().Localize("Hud.Moves", "Moves"), "Moves");
    EXPECT_TRUE(log.Contains("LocalizationManager hasn't been initialized"));

    Table("Key,enUS\nHud.Moves,Moves\n");
    Manager().Initialize("TestLocalization", "enUS", LocalizationManager::GameLanguages(), SystemLanguage::English);
    // Setting a language that the table lacks is accepted here; the failure is reported by the
    // lookup that follows.
    Manager().SetLanguage("frFR");
    EXPECT_EQ(Manager().Localize("Hud.Moves", "Coups"), "Coups");
    EXPECT_TRUE(log.Contains("Language not found: frFR"));
}

TEST_F(LocalizationTest, AMissingTableLeavesTheManagerUninitializedAndTheGameRunning)
{
    Manager().Initialize("NoSuchFolder", "enUS", LocalizationManager::GameLanguages(), SystemLanguage::German);
    EXPECT_FALSE(Manager().IsInitialized());
    // The fallback still comes back, so callers need not ask IsInitialized before each lookup.
    EXPECT_EQ(Manager().Localize("Any", "Shown"), "Shown");
}

TEST_F(LocalizationTest, AShortRowIsReportedAndReadAsFarAsItGoes)
{
    Table("Key,enUS,deDE\nShort,Only English\n");
    ScopedLogCapture log;
    Manager().Initialize("TestLocalization", "enUS", LocalizationManager::GameLanguages(), SystemLanguage::English);
    // The header counts as row 1 and sets the expected number of columns, so the first data row is
    // row 2.
    EXPECT_TRUE(log.Contains("TestLocalization/table: row 2 (\"Short\") has 2 columns, expected 3"));
    EXPECT_EQ(Manager().Localize("Short", "x"), "Only English");
}

TEST_F(LocalizationTest, SettingTheLanguageTellsTheListeners)
{
    int heard = 0;
    Manager().LocalizationChanged.Add([&] { ++heard; });
    // Listeners are told even though no table has been loaded in this test.
    Manager().SetLanguage("deDE");
    EXPECT_EQ(heard, 1);
}

TEST(FormatComposite, FillsPlaceholdersAndKeepsThoseWithoutArguments)
{
    struct Case {
        const char* format;
        std::vector<FormatArgument> arguments;
        const char* expected;
    };
    // A placeholder whose argument is missing stays as written, and doubled braces become single
    // ones. 2.25 is exact in binary and lies halfway between 2.2 and 2.3; the even digit wins.
    const std::vector<Case> cases = {
        {"{0:D2}:{1:D2}", {3, 7}, "03:07"},
        {"Level {0}", {12}, "Level 12"},
        {"{1} before {0}", {std::string("a"), std::string("b")}, "b before a"},
        {"{0:N0} coins", {1234567}, "1,234,567 coins"},
        {"{{literal}} {0}", {1}, "{literal} 1"},
        {"{0} and {1}", {1}, "1 and {1}"},
        {"no args {0}", {}, "no args {0}"},
        {"{0:F1}", {2.25}, "2.2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatComposite(c.format, c.arguments), c.expected) << c.format;
    }
}

// A translator's precision or width is bounded: {0:F999999999} once took seconds and gigabytes.
TEST(FormatComposite, BoundsPrecisionAndWidthAndSaysSo)
{
    struct Case {
        const char* format;
        FormatArgument argument;
        std::string expected;
        const char* logged; // empty: nothing to say
    };
    // Precision stops at 20 and width at 100, and only a request above the limit is logged: D100
    // with 42 gives 98 zeros and two digits in silence. A number too long to hold is reported as
    // 1000000000. F-3 falls back to two decimals, and an index out of range leaves the placeholder
    // in the text.
    const std::vector<Case> cases = {
        {"{0:F999999999}", 1.5, "1.50000000000000000000", "asks for a precision of 999999999; 20 used"},
        {"{0:N99999999999999999999}", 1234.5, "1,234.50000000000000000000", "asks for a precision of 1000000000; 20 used"},
        {"{0:D999999}", 7, std::string(99, '0') + "7", "asks for a width of 999999; 100 used"},
        {"{0:F20}", 0.25, "0.25000000000000000000", ""},
        {"{0:D100}", 42, std::string(98, '0') + "42", ""},
        {"{0:F-3}", 0.5, "0.50", ""},
        {"{0:N2}", 1e300, "1," + std::string(), ""}, // checked by length below: 301 digits, grouped
        {"{99999999999}", 1, "{99999999999}", "asks for {99999999999} but has 1 argument(s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Made anew for each case, so a message from an earlier case can't satisfy or spoil the
        // checks below.
        ScopedLogCapture log;
        const std::string text = FormatComposite(c.format, {c.argument});
        if (std::string_view(c.format) == "{0:N2}") {
            // Not cut at a fixed buffer: 301 digits, 100 commas, the point and two decimals.
            EXPECT_EQ(text.size(), 301u + 100u + 3u);
        } else {
            EXPECT_EQ(text, c.expected);
        }
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST(DisplayCamelCaseString, SpellsOutCamelCaseNames)
{
    // Each capital after the first letter starts a new word and turns lower case; the first letter
    // is kept.
    EXPECT_EQ(DisplayCamelCaseString("ExtraMoves"), "Extra moves");
    EXPECT_EQ(DisplayCamelCaseString("ColorBomb"), "Color bomb");
    EXPECT_EQ(DisplayCamelCaseString(""), "");
    EXPECT_EQ(DisplayCamelCaseString("A"), "A");
}
