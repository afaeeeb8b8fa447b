#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core {

namespace {

bool IsWide(std::uint32_t codepoint)
{
    // Han, kana, CJK punctuation and full-width forms.
    return (codepoint >= 0x3000 && codepoint <= 0x9FFF) || (codepoint >= 0xF900 && codepoint <= 0xFAFF) ||
           (codepoint >= 0xFF00 && codepoint <= 0xFFEF);
}

bool IsKatakana(std::uint32_t codepoint)
{
    // A run of katakana is one loanword (プレイ, ブースター): kept whole like a word in a spaced script.
    return (codepoint >= 0x30A1 && codepoint <= 0x30FA) || codepoint == 0x30FC || (codepoint >= 0x31F0 && codepoint <= 0x31FF) ||
           (codepoint >= 0xFF66 && codepoint <= 0xFF9F);
}

bool NoBreakAfter(std::uint32_t codepoint)
{
    switch (codepoint) {
    case 0x300C: // 「
    case 0x300E: // 『
    case 0xFF08: // （
    case 0x3010: // 【
    case '(':
        return true;
    default:
        return false;
    }
}

bool NoBreakBefore(std::uint32_t codepoint)
{
    switch (codepoint) {
    // Small kana and the iteration marks belong to the character before them.
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
    case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7:
    case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
    case 0x309D: case 0x309E: case 0x30FD: case 0x30FE: case 0x3005:
    case 0x3011: // 】
    case 0x30FB: // ・
    case 0xFF5E: // ～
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
    std::uint32_t previous = 0;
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
        const bool insideWord = IsKatakana(previous) && IsKatakana(codepoint);
        if (!space && !NoBreakBefore(codepoint) && !NoBreakAfter(previous) && !insideWord && !pieces.back().runs.empty() &&
            (breakAllowed || wide)) {
            pieces.emplace_back();
        }
        previous = codepoint;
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

TextFit FitTextToBox(int pixelSize, int boxWidth, int boxHeight, bool wrap, const TextLayoutAt& layoutAt)
{
    TextFit fit;
    fit.pixelSize = std::max(1, pixelSize);
    if (!layoutAt) {
        return fit;
    }
    const auto widest = [](const std::vector<TextLine>& lines) {
        int width = 0;
        for (const TextLine& line : lines) {
            width = std::max(width, line.width);
        }
        return width;
    };
    const auto fitsBox = [&](const TextLayoutResult& result) {
        return widest(result.lines) <= boxWidth && result.lineHeight * int(result.lines.size()) <= boxHeight;
    };
    const auto accept = [&](int size, TextLayoutResult result, bool wrapped) {
        fit.pixelSize = size;
        fit.fits = (boxWidth <= 0 || boxHeight <= 0) || fitsBox(result);
        fit.wrapped = wrapped;
        fit.lines = std::move(result.lines);
        fit.lineHeight = result.lineHeight;
        return fit;
    };
    // Without a box to fit (a text outside any canvas, a zero-sized rect) it is drawn as asked.
    if (boxWidth <= 0 || boxHeight <= 0) {
        return accept(fit.pixelSize, layoutAt(fit.pixelSize, wrap ? std::max(boxWidth, 0) : 0), wrap && boxWidth > 0);
    }
    // First on the lines the text gives, as large as asked; then smaller, down to the floor;
    // only then wrapped, and smaller again until the lines fit the box.
    const int floorSize = std::max(1, int(std::lround(float(fit.pixelSize) * ShrinkFloor)));
    const int lastSize = std::max(1, int(std::lround(float(fit.pixelSize) * WrappedFloor)));
    TextLayoutResult unwrapped = layoutAt(fit.pixelSize, 0);
    if (fitsBox(unwrapped)) {
        return accept(fit.pixelSize, std::move(unwrapped), false);
    }
    // Widths and heights grow about in proportion to the size: guess the size that fits, then
    // step down from it until it truly does (hinting makes small sizes a pixel wider or narrower).
    const auto guess = [&](const TextLayoutResult& result, int size) {
        const int width = std::max(1, widest(result.lines));
        const int height = std::max(1, result.lineHeight * int(result.lines.size()));
        const float scale = std::min(float(boxWidth) / float(width), float(boxHeight) / float(height));
        return std::clamp(int(std::floor(float(size) * scale)), 1, size - 1);
    };
    // A box with room for two lines or more holds a paragraph: it wraps at the size asked first.
    int size = fit.pixelSize;
    const bool paragraph = wrap && boxHeight >= 2 * unwrapped.lineHeight;
    if (paragraph) {
        TextLayoutResult wrapped = layoutAt(size, boxWidth);
        for (int tries = 0; tries < 8 && !fitsBox(wrapped) && size > lastSize; ++tries) {
            size = std::max(lastSize, std::min(size - 1, guess(wrapped, size)));
            wrapped = layoutAt(size, boxWidth);
        }
        return accept(size, std::move(wrapped), true);
    }
    // A text that may not wrap has nothing to fall back on: it shrinks as far as a wrapped one.
    const int smallest = wrap ? floorSize : lastSize;
    size = std::max(smallest, guess(unwrapped, fit.pixelSize));
    for (int tries = 0; tries < 6 && size >= smallest; ++tries) {
        TextLayoutResult smaller = layoutAt(size, 0);
        if (fitsBox(smaller)) {
            return accept(size, std::move(smaller), false);
        }
        size = std::min(size - 1, guess(smaller, size));
    }
    if (!wrap) {
        return accept(smallest, layoutAt(smallest, 0), false);
    }
    size = floorSize;
    TextLayoutResult wrapped = layoutAt(size, boxWidth);
    for (int tries = 0; tries < 8 && !fitsBox(wrapped) && size > lastSize; ++tries) {
        size = std::max(lastSize, std::min(size - 1, guess(wrapped, size)));
        wrapped = layoutAt(size, boxWidth);
    }
    return accept(size, std::move(wrapped), true);
}

} // namespace Cordelo::Core
