#pragma once
// Line breaking for texts, independent of any font library: UTF-8 is split into runs of one font
// (the first font of the chain that has the character), and runs are packed greedily into lines
// no wider than the wrap width. A line breaks after spaces, and before or after any Chinese or
// Japanese character, except before closing punctuation and small kana (、。！？ャ and the like),
// after an opening bracket, or inside a run of katakana (one loanword). A Chinese or Japanese
// paragraph that ends its sentence does not end on a line of one or two characters when the
// lines above can give it more.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Cordelo::Core {

struct TextRun {
    int font = 0;     ///< index in the font chain
    std::string text; ///< UTF-8
    int width = 0;    ///< pixels
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0; ///< pixels, without trailing spaces
};

struct TextMeasure {
    /// The chain index of the font that draws a character, or -1 to drop it.
    std::function<int(std::uint32_t codepoint)> fontFor;
    /// The advance of a UTF-8 string in one font, in pixels.
    std::function<int(int font, const std::string& text)> width;
};

/// Lines of `text` no wider than `wrapWidth` where it can be broken (0: only at newlines).
std::vector<TextLine> BreakIntoLines(const std::string& text, const TextMeasure& measure, int wrapWidth);

/// A text laid out at one pixel size: its lines and the height of one line.
struct TextLayoutResult {
    std::vector<TextLine> lines;
    int lineHeight = 0;
};
/// Lays a text out at a pixel size, broken to a width in pixels (0: only at newlines).
using TextLayoutAt = std::function<TextLayoutResult(int pixelSize, int wrapWidth)>;

/// The size and lines a text is drawn with in its box.
struct TextFit {
    int pixelSize = 1;
    std::vector<TextLine> lines;
    int lineHeight = 0;
    /// False when even the smallest size tried leaves a line wider or the lines taller than the box.
    bool fits = true;
    bool wrapped = false;
};

/// The text stays on its own lines at the size asked when it fits. Else a label (a box one line
/// high) shrinks, down to ShrinkFloor of that size, and only then wraps to the box's width; a
/// paragraph (a box with room for two lines) wraps at once. Either shrinks further, down to
/// WrappedFloor, until its lines fit; a text that may not wrap shrinks down to WrappedFloor too. So a button's word stays whole on one line in any language.
inline constexpr float ShrinkFloor = 0.6f;
inline constexpr float WrappedFloor = 0.4f;
TextFit FitTextToBox(int pixelSize, int boxWidth, int boxHeight, bool wrap, const TextLayoutAt& layoutAt);

/// Decodes the UTF-8 character at `index` and moves past it; a broken byte reads as U+FFFD.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& index);

} // namespace Cordelo::Core
