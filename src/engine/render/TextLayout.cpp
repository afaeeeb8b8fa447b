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
    case 0x3014: // 〔
    case 0x3008: // 〈
    case 0x300A: // 《
    case 0xFF3B: // ［
    case 0xFF5B: // ｛
    case 0x201C: // “ (Chinese quotes; in Latin text a space follows it anyway)
    case 0x2018: // ‘
    case '(':
        return true;
    default:
        return false;
    }
}

bool EndsSentence(std::uint32_t codepoint)
{
    switch (codepoint) {
    case 0x3002: // 。
    case 0xFF0E: // ．
    case 0xFF01: // ！
    case 0xFF1F: // ？
    case 0x2026: // …
    case 0x300D: // 」
    case 0x300F: // 』
    case 0xFF09: // ）
    case 0x201D: // ”
    case '.':
    case '!':
    case '?':
    case ')':
        return true;
    default:
        return false;
    }
}

bool NoBreakBefore(std::uint32_t codepoint, std::uint32_t previous)
{
    // Chinese closing quotes and ellipses stay with the character before them; after a Latin
    // space they may open a quotation or stand alone, and Latin breaking stays as it was.
    if (codepoint == 0x201D || codepoint == 0x2019 || codepoint == 0x2026 || codepoint == 0x2025) {
        return IsWide(previous);
    }
    switch (codepoint) {
    // Small kana and the iteration marks belong to the character before them.
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083: case 0x3085:
    case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7:
    case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5: case 0x30F6:
    case 0x309D: case 0x309E: case 0x30FD: case 0x30FE: case 0x3005:
    case 0x3011: // 】
    case 0x3015: // 〕
    case 0x3009: // 〉
    case 0x300B: // 》
    case 0xFF3D: // ］
    case 0xFF5D: // ｝
    case 0x301C: // 〜
    case 0xFF1B: // ；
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
    int characters = 0; ///< without spaces
    bool wide = false;  ///< holds a Chinese or Japanese character
    bool endsSentence = false;
    bool endsLine = false;
};

/// Where lines start when pieces [begin, end) are packed greedily into `wrapWidth` (0: no limit):
/// `begin`, then each piece that no longer fits and each piece after a newline.
std::vector<std::size_t> PackGreedily(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end, int wrapWidth)
{
    std::vector<std::size_t> starts{begin};
    int width = 0;
    int trailing = 0;
    bool inked = false;
    for (std::size_t index = begin; index < end; ++index) {
        const Piece& piece = pieces[index];
        // A space at the edge does not push the piece down: trailing spaces are not measured.
        if (wrapWidth > 0 && inked && width - trailing + piece.width - piece.trailingSpace > wrapWidth) {
            starts.push_back(index);
            width = 0;
            inked = false;
        }
        width += piece.width;
        trailing = piece.trailingSpace;
        inked = inked || !piece.runs.empty();
        if (piece.endsLine) {
            starts.push_back(index + 1);
            width = 0;
            trailing = 0;
            inked = false;
        }
    }
    return starts;
}

/// The measured width of pieces [begin, end) on one line.
int SpanWidth(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end)
{
    int width = 0;
    for (std::size_t index = begin; index < end; ++index) {
        width += pieces[index].width;
    }
    return end > begin ? width - pieces[end - 1].trailingSpace : 0;
}

int SpanCharacters(const std::vector<Piece>& pieces, std::size_t begin, std::size_t end)
{
    int characters = 0;
    for (std::size_t index = begin; index < end; ++index) {
        characters += pieces[index].characters;
    }
    return characters;
}

/// A Chinese or Japanese paragraph should not end on a line of one or two characters (a widow
/// such as "よ。"). First the line above gives it pieces, as long as it stays the longer of the
/// two; when it is too short for that, the whole paragraph is packed narrower, step by step,
/// while it keeps its number of lines. Nothing changes when neither helps, nor for a paragraph
/// whose last break is between Latin words. Only a paragraph that ends its sentence is mended:
/// a text being typed out letter by letter keeps its lines until its closing mark lands, rather
/// than pulling characters down and back at the start of every line.
void AvoidWidows(const std::vector<Piece>& pieces, int wrapWidth, std::vector<std::size_t>& starts)
{
    constexpr int Shortest = 3;
    const auto endOf = [&](std::size_t line) { return line + 1 < starts.size() ? starts[line + 1] : pieces.size(); };
    std::size_t paragraphFirst = 0;
    for (std::size_t line = 0; line < starts.size(); ++line) {
        const std::size_t end = endOf(line);
        const bool paragraphEnds = end == pieces.size() || (end > starts[line] && pieces[end - 1].endsLine);
        if (!paragraphEnds) {
            continue;
        }
        const std::size_t first = paragraphFirst;
        paragraphFirst = line + 1;
        const std::size_t begin = starts[line];
        const int characters = SpanCharacters(pieces, begin, end);
        if (line == first || characters == 0 || characters >= Shortest || !pieces[end - 1].endsSentence ||
            !(pieces[begin - 1].wide || pieces[begin].wide)) {
            continue;
        }
        // The line above gives its last pieces, as far as the box allows.
        const std::size_t above = starts[line - 1];
        bool mended = false;
        for (std::size_t from = begin - 1; from > above && !mended; --from) {
            const int moved = SpanCharacters(pieces, from, end);
            if (SpanWidth(pieces, from, end) > wrapWidth || SpanCharacters(pieces, above, from) < moved) {
                break;
            }
            if (moved >= Shortest) {
                starts[line] = from;
                mended = true;
            }
        }
        // The paragraph packed narrower: each try is a pixel narrower than its widest line that
        // can give a piece away (a line of one piece cannot), so every try moves a break.
        const std::size_t lineCount = line - first + 1;
        std::vector<std::size_t> packed(starts.begin() + std::ptrdiff_t(first), starts.begin() + std::ptrdiff_t(line + 1));
        while (!mended) {
            int widest = 0;
            for (std::size_t each = 0; each < packed.size(); ++each) {
                const std::size_t from = packed[each];
                const std::size_t to = each + 1 < packed.size() ? packed[each + 1] : end;
                if (to - from > 1) {
                    widest = std::max(widest, SpanWidth(pieces, from, to));
                }
            }
            if (widest <= 1) {
                break;
            }
            packed = PackGreedily(pieces, starts[first], end, widest - 1);
            if (packed.back() == end) {
                packed.pop_back(); // the newline's next line belongs to the next paragraph
            }
            if (packed.size() != lineCount) {
                break;
            }
            if (SpanCharacters(pieces, packed.back(), end) >= Shortest) {
                std::copy(packed.begin(), packed.end(), starts.begin() + std::ptrdiff_t(first));
                mended = true;
            }
        }
    }
}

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
        if (!space && !NoBreakBefore(codepoint, previous) && !NoBreakAfter(previous) && !insideWord && !pieces.back().runs.empty() &&
            (breakAllowed || wide)) {
            pieces.emplace_back();
        }
        previous = codepoint;
        Piece& piece = pieces.back();
        if (piece.runs.empty() || piece.runs.back().font != font) {
            piece.runs.push_back({font, {}, 0});
        }
        piece.runs.back().text.append(text, start, index - start);
        if (!space) {
            ++piece.characters;
            piece.endsSentence = EndsSentence(codepoint);
        }
        piece.wide = piece.wide || wide;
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
    std::vector<std::size_t> starts = PackGreedily(pieces, 0, pieces.size(), wrapWidth);
    if (wrapWidth > 0) {
        AvoidWidows(pieces, wrapWidth, starts);
    }
    std::vector<TextLine> lines;
    lines.reserve(starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : pieces.size();
        TextLine& built = lines.emplace_back();
        for (std::size_t index = starts[line]; index < end; ++index) {
            for (const TextRun& run : pieces[index].runs) {
                if (!built.runs.empty() && built.runs.back().font == run.font) {
                    built.runs.back().text += run.text;
                    built.runs.back().width += run.width;
                } else {
                    built.runs.push_back(run);
                }
            }
            built.width += pieces[index].width;
        }
        // A finished line drops its trailing spaces, so alignment sees its inked width.
        const int trailing = end > starts[line] ? pieces[end - 1].trailingSpace : 0;
        built.width -= trailing;
        if (!built.runs.empty()) {
            std::string& last = built.runs.back().text;
            while (!last.empty() && last.back() == ' ') {
                last.pop_back();
            }
            built.runs.back().width -= trailing;
            if (last.empty()) {
                built.runs.pop_back();
            }
        }
    }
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
