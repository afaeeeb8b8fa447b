#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

using namespace Cordelo::Core;

namespace {

/// Every character is 10 pixels wide; characters above U+2FFF come from font 1, the rest from 0.
TextMeasure FixedWidth()
{
    TextMeasure measure;
    measure.fontFor = [](std::uint32_t codepoint) { return codepoint > 0x2FFF ? 1 : 0; };
    measure.width = [](int, const std::string& text) {
        int characters = 0;
        std::size_t index = 0;
        while (index < text.size()) {
            NextCodepoint(text, index);
            ++characters;
        }
        return characters * 10;
    };
    return measure;
}

std::vector<std::string> Lines(const std::string& text, int wrapWidth)
{
    std::vector<std::string> result;
    for (const TextLine& line : BreakIntoLines(text, FixedWidth(), wrapWidth)) {
        std::string joined;
        for (const TextRun& run : line.runs) {
            joined += run.text;
        }
        result.push_back(joined);
    }
    return result;
}

TEST(TextLayout, BreaksWhereTheLanguageAllows)
{
    struct Case {
        const char* what;
        std::string text;
        int wrap;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no wrap keeps one line", "Swap two candies", 0, {"Swap two candies"}},
        {"words move down whole", "Swap two candies", 90, {"Swap two", "candies"}},
        {"a space at the edge does not push the word down", "Swap two", 80, {"Swap two"}},
        {"a word longer than the line stays whole", "Marshmallows", 50, {"Marshmallows"}},
        {"newlines always break", "Level\n12", 0, {"Level", "12"}},
        {"Japanese breaks between characters", "三つ以上そろえよう", 40, {"三つ以上", "そろえよ", "う"}},
        {"closing punctuation stays with its character", "そろえよう！", 50, {"そろえよ", "う！"}},
        {"French keeps the no-break space before !", "Bravo\u00a0!", 60, {"Bravo\u00a0!"}},
        {"Latin and Chinese share a line", "Go 开始游戏", 60, {"Go 开始游", "戏"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.wrap), c.expected) << c.what;
    }
}

TEST(TextLayout, RunsSplitByFontAndWidthsLeaveOutTrailingSpaces)
{
    const auto lines = BreakIntoLines("Go 开始 ", FixedWidth(), 0);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].font, 0);
    EXPECT_EQ(lines[0].runs[0].text, "Go ");
    EXPECT_EQ(lines[0].runs[1].font, 1);
    EXPECT_EQ(lines[0].width, 50);
}

TEST(TextLayout, BrokenUtf8ReadsAsReplacementCharacters)
{
    const std::string text = "a\xFF\xE6\x97";
    std::size_t index = 0;
    EXPECT_EQ(NextCodepoint(text, index), std::uint32_t('a'));
    EXPECT_EQ(NextCodepoint(text, index), 0xFFFDu);
    EXPECT_EQ(NextCodepoint(text, index), 0xFFFDu) << "a cut-off sequence";
    EXPECT_LE(index, text.size());
    EXPECT_EQ(Lines(text, 0).size(), 1u);
}

} // namespace
