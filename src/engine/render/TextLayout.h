#pragma once
// Line breaking for texts, independent of any font library: UTF-8 is split into runs of one font
// (the first font of the chain that has the character), and runs are packed greedily into lines
// no wider than the wrap width. A line breaks after spaces, and before or after any Chinese or
// Japanese character, except before closing punctuation (、。！？ and the like).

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

/// Decodes the UTF-8 character at `index` and moves past it; a broken byte reads as U+FFFD.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& index);

} // namespace Cordelo::Core
