/*
 * Checks how text is broken into lines and fitted to a box, using made-up fonts with simple
 * arithmetic widths so that the results can be worked out by hand and no font file is needed. One
 * helper measures each character as 10 pixels, so a wrap width of 90 means nine characters.
 * Another scales widths with the font size for the fitting tests, which search for a size. The
 * cases cover the line breaking customs of Latin, Chinese and Japanese text, short last lines,
 * font runs and malformed UTF-8.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

using namespace Cordelo::Core;

namespace {

/// Every character is 10 pixels wide; characters above U+2FFF come from font 1, the rest from 0.
TextMeasure FixedWidth()
{
    TextMeasure measure;
    // Two fonts are enough to make mixed text split into runs. Curly quotes such as U+201C lie
    // below the limit and so count as font 0, even inside Chinese text.
    measure.fontFor = [](std::uint32_t codepoint) { return codepoint > 0x2FFF ? 1 : 0; };
    measure.width = [](int, const std::string& text) {
        int characters = 0;
        std::size_t index = 0;
        while (index < text.size()) {
            // Moves index past one whole character, so the loop counts characters and not bytes: a
            // kanji of three UTF-8 bytes is still 10 pixels wide.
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
        // The runs are glued back together because these tests are about where lines end; how a
        // line splits by font has a test of its own.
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
    // A wrap of 0 means no limit. Pieces that may not be split are allowed to run over the width:
    // "ちょっ" is 30 pixels in a 20-pixel line. In "そろえよう！" five characters would fit, but the mark
    // may not start a line, and "う！" alone would be a widow, so "よ" comes down as well.
    const Case cases[] = {
        {"no wrap keeps one line", "Swap two candies", 0, {"Swap two candies"}},
        {"words move down whole", "Swap two candies", 90, {"Swap two", "candies"}},
        {"a space at the edge does not push the word down", "Swap two", 80, {"Swap two"}},
        {"a word longer than the line stays whole", "Marshmallows", 50, {"Marshmallows"}},
        {"newlines always break", "Level\n12", 0, {"Level", "12"}},
        {"Japanese breaks between characters", "三つ以上そろえよう", 40, {"三つ以上", "そろえよ", "う"}},
        {"closing punctuation stays with its character", "そろえよう！", 50, {"そろえ", "よう！"}},
        {"French keeps the no-break space before !", "Bravo\u00a0!", 60, {"Bravo\u00a0!"}},
        {"Latin and Chinese share a line", "Go 开始游戏", 60, {"Go 开始游", "戏"}},
        {"a katakana word stays whole", "レベルをプレイ", 50, {"レベルを", "プレイ"}},
        {"small kana stay with the kana before", "ちょっと", 20, {"ちょっ", "と"}},
        {"an opening bracket stays with what follows", "「はい」です", 20, {"「は", "い」", "です"}},
        {"Chinese quotes stay with the words they hold", "他说“好”。", 30, {"他说", "“好”。"}},
        {"a Latin quote after a space still opens a word", "say ’tis so", 60, {"say", "’tis so"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.wrap), c.expected) << c.what;
    }
}

// A Chinese or Japanese paragraph does not end on a lone one or two characters (the "よ。" under a
// full line): the line above gives it some, or the paragraph packs narrower, as long as the lines
// keep their number; where neither can help, in a sentence not ended yet (a text being typed out)
// and in Latin text, the lines stay as they fall.
TEST(TextLayout, ChineseAndJapaneseParagraphsDoNotEndOnAWidow)
{
    struct Case {
        const char* what;
        std::string text;
        int wrap;
        std::vector<std::string> expected;
    };
    // In the first case ten characters fill the line and "よ。" is left over, so "こ" moves down to
    // make nine and three. In the "packs narrower" case the lines would fall as four, three and
    // two; taking one from the middle line would leave it with two, so the paragraph is set as
    // three lines of three.
    const Case cases[] = {
        {"the line above gives its last character", "あいうえおかきくけこよ。", 100, {"あいうえおかきくけ", "こよ。"}},
        {"a closing mark comes down with its character", "あいうえおかきくけ、よ。", 100, {"あいうえおかきく", "け、よ。"}},
        {"Chinese too", "一二三四五六七八九十秒。", 100, {"一二三四五六七八九", "十秒。"}},
        {"each paragraph of the text", "あいうえおかきくけこよ。\n一二三四五六七八九十秒。", 100,
         {"あいうえおかきくけ", "こよ。", "一二三四五六七八九", "十秒。"}},
        {"a line above too short to give packs the paragraph narrower", "三つ以上そろえる。", 40, {"三つ以", "上そろ", "える。"}},
        {"a text still being typed out keeps its lines", "あいうえおかきくけこよ", 100, {"あいうえおかきくけこ", "よ"}},
        {"no room to give: the lines stay", "ちょっと。", 20, {"ちょっ", "と。"}},
        {"a last line of three is no widow", "あいうえおかきくけこさよ。", 100, {"あいうえおかきくけこ", "さよ。"}},
        {"Latin text keeps its short last word", "Tap it and go", 100, {"Tap it and", "go"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text, c.wrap), c.expected) << c.what;
    }
}

TEST(TextLayout, RunsSplitByFontAndWidthsLeaveOutTrailingSpaces)
{
    const auto lines = BreakIntoLines("Go 开始 ", FixedWidth(), 0);
    ASSERT_EQ(lines.size(), 1u);
    // Two runs, not three: the space at the end would be font 0 by its code but does not open a
    // run of its own.
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_EQ(lines[0].runs[0].font, 0);
    EXPECT_EQ(lines[0].runs[0].text, "Go ");
    EXPECT_EQ(lines[0].runs[1].font, 1);
    // "Go 开始" is five characters. Counting the space at the end would give 60 and push centred or
    // right-aligned text off its place.
    EXPECT_EQ(lines[0].width, 50);
}

TEST(TextLayout, BrokenUtf8ReadsAsReplacementCharacters)
{
    // 0xFF can never occur in UTF-8, and 0xE6 0x97 are the first two bytes of a three-byte
    // character whose last byte is absent.
    const std::string text = "a\xFF\xE6\x97";
    std::size_t index = 0;
    EXPECT_EQ(NextCodepoint(text, index), std::uint32_t('a'));
    EXPECT_EQ(NextCodepoint(text, index), 0xFFFDu);
    EXPECT_EQ(NextCodepoint(text, index), 0xFFFDu) << "a cut-off sequence";
    // The cut-off character must not carry index past the end, or loops that run while index is
    // below the size would read beyond the text.
    EXPECT_LE(index, text.size());
    EXPECT_EQ(Lines(text, 0).size(), 1u);
}

/// A font whose characters are half the pixel size wide and whose lines are 1.25 sizes apart.
TextLayoutAt ProportionalFont(const std::string& text)
{
    // The text is captured by value because the returned function is called after this helper has
    // ended.
    return [text](int size, int wrapWidth) {
        TextMeasure measure = FixedWidth();
        measure.width = [size](int, const std::string& part) {
            int characters = 0;
            std::size_t index = 0;
            while (index < part.size()) {
                NextCodepoint(part, index);
                ++characters;
            }
            // Multiplied before halving, so odd sizes lose at most half a pixel over the whole
            // string: 13 characters at size 31 give 201, not 195.
            return characters * size / 2;
        };
        return TextLayoutResult{BreakIntoLines(text, measure, wrapWidth), size * 5 / 4};
    };
}

TEST(TextFitting, LabelsShrinkBeforeTheyWrapAndParagraphsWrapFirst)
{
    struct Case {
        const char* what;
        std::string text;
        int size;
        int boxWidth;
        int boxHeight;
        bool wrap;
        int expectedSize; ///< 0: any size below the floor
        std::size_t expectedLines;
        bool wrapped;
        bool fits;
    };
    const Case cases[] = {
        {"a text that fits keeps its size", "Play", 40, 200, 60, true, 40, 1, false, true},
        {"a long label shrinks on one line", "Play level 10", 40, 200, 60, true, 30, 1, false, true},
        {"a label that cannot shrink enough wraps at the floor", "Play level number ten now", 40, 200, 80, true, 0, 2, true, true},
        {"a paragraph box wraps at the size asked", "Swap two candies to make a line", 40, 400, 120, true, 40, 2, true, true},
        {"without wrapping it shrinks further", "Play level number ten now", 40, 200, 80, false, 16, 1, false, true},
        {"without wrapping even the smallest may not fit", "Play level number ten now and again", 40, 200, 80, false, 16, 1, false, false},
        {"an empty box draws as asked", "Play", 40, 0, 0, true, 40, 1, false, true},
    };
    for (const Case& c : cases) {
        const TextFit fit = FitTextToBox(c.size, c.boxWidth, c.boxHeight, c.wrap, ProportionalFont(c.text));
        if (c.expectedSize > 0) {
            EXPECT_EQ(fit.pixelSize, c.expectedSize) << c.what;
        } else {
            // The exact size is left open here; what matters is that the text shrank as far as the
            // floor before it wrapped.
            EXPECT_LE(fit.pixelSize, int(c.size * ShrinkFloor)) << c.what;
        }
        EXPECT_EQ(fit.lines.size(), c.expectedLines) << c.what;
        EXPECT_EQ(fit.wrapped, c.wrapped) << c.what;
        EXPECT_EQ(fit.fits, c.fits) << c.what;
        // Cases that do not fit, and the empty box, are left out, since their lines may be larger
        // than the box.
        if (fit.fits && c.boxWidth > 0) {
            for (const TextLine& line : fit.lines) {
                EXPECT_LE(line.width, c.boxWidth) << c.what;
            }
            EXPECT_LE(fit.lineHeight * int(fit.lines.size()), c.boxHeight) << c.what;
        }
    }
}

} // namespace
