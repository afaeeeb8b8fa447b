#include "engine/render/TextLayout.h"

namespace Cordelo::Core {

namespace {

bool IsWide(std::uint32_t codepoint)
{
    // Han, kana, CJK punctuation and full-width forms.
    return (codepoint >= 0x3000 && codepoint <= 0x9FFF) || (codepoint >= 0xF900 && codepoint <= 0xFAFF) ||
           (codepoint >= 0xFF00 && codepoint <= 0xFFEF);
}

bool NoBreakBefore(std::uint32_t codepoint)
{
    switch (codepoint) {
    case 0x3001: // 、
    case 0x3002: // 。
    case 0x300D: // 」
    case 0x300F: // 』
    case 0x30FC: // ー
    case 0xFF01: // ！
    case 0xFF09: // ）
    case 0xFF0C: // ，
    case 0xFF0E: // ．
    case 0xFF1A: // ：
    case 0xFF1F: // ？
    case '!':
    case '?':
    case '.':
    case ',':
    case ':':
    case ';':
    case ')':
    case 0x00A0: // a no-break space keeps French "mot !" together
        return true;
    default:
        return false;
    }
}

/// A unit lines may break between: a word with its trailing spaces, or one wide character.
struct Piece {
    std::vector<TextRun> runs;
    int width = 0;
    int trailingSpace = 0;
    bool endsLine = false;
};

} // namespace

std::uint32_t NextCodepoint(const std::string& text, std::size_t& index)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || index + std::size_t(length) > text.size()) {
        ++index;
        return 0xFFFD;
    }
    std::uint32_t codepoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int offset = 1; offset < length; ++offset) {
        const unsigned char next = byte(index + std::size_t(offset));
        if ((next & 0xC0) != 0x80) {
            ++index;
            return 0xFFFD;
        }
        codepoint = (codepoint << 6) | (next & 0x3F);
    }
    index += std::size_t(length);
    return codepoint;
}

std::vector<TextLine> BreakIntoLines(const std::string& text, const TextMeasure& measure, int wrapWidth)
{
    std::vector<Piece> pieces(1);
    bool breakAllowed = false; // may a new piece start before the next character?
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t start = index;
        const std::uint32_t codepoint = NextCodepoint(text, index);
        if (codepoint == '\n') {
            pieces.back().endsLine = true;
            pieces.emplace_back();
            breakAllowed = false;
            continue;
        }
        const int font = measure.fontFor ? measure.fontFor(codepoint) : 0;
        if (font < 0) {
            continue;
        }
        const bool space = codepoint == ' ';
        const bool wide = IsWide(codepoint);
        if (!space && !NoBreakBefore(codepoint) && !pieces.back().runs.empty() && (breakAllowed || wide)) {
            pieces.emplace_back();
        }
        Piece& piece = pieces.back();
        if (piece.runs.empty() || piece.runs.back().font != font) {
            piece.runs.push_back({font, {}, 0});
        }
        piece.runs.back().text.append(text, start, index - start);
        breakAllowed = space || wide;
    }
    for (Piece& piece : pieces) {
        for (TextRun& run : piece.runs) {
            run.width = measure.width ? measure.width(run.font, run.text) : 0;
            piece.width += run.width;
        }
        if (!piece.runs.empty()) {
            const std::string& last = piece.runs.back().text;
            std::size_t spaces = 0;
            while (spaces < last.size() && last[last.size() - 1 - spaces] == ' ') {
                ++spaces;
            }
            if (spaces > 0 && measure.width) {
                piece.trailingSpace = measure.width(piece.runs.back().font, std::string(spaces, ' '));
            }
        }
    }
    std::vector<TextLine> lines(1);
    int trailing = 0;
    // A finished line drops its trailing spaces, so alignment sees its inked width.
    auto close = [&](TextLine& line) {
        line.width -= trailing;
        if (!line.runs.empty()) {
            std::string& last = line.runs.back().text;
            while (!last.empty() && last.back() == ' ') {
                last.pop_back();
            }
            line.runs.back().width -= trailing;
            if (last.empty()) {
                line.runs.pop_back();
            }
        }
        trailing = 0;
    };
    for (const Piece& piece : pieces) {
        TextLine* line = &lines.back();
        const bool fits = wrapWidth <= 0 || line->runs.empty() || line->width - trailing + piece.width - piece.trailingSpace <= wrapWidth;
        if (!fits) {
            close(*line);
            lines.emplace_back();
            line = &lines.back();
        }
        for (const TextRun& run : piece.runs) {
            if (!line->runs.empty() && line->runs.back().font == run.font) {
                line->runs.back().text += run.text;
                line->runs.back().width += run.width;
            } else {
                line->runs.push_back(run);
            }
        }
        line->width += piece.width;
        trailing = piece.trailingSpace;
        if (piece.endsLine) {
            close(*line);
            lines.emplace_back();
        }
    }
    close(lines.back());
    return lines;
}

} // namespace Cordelo::Core
