/*
 * Turns CSV text into rows of cells. The constructor cuts the whole text into lines, and ReadRow
 * then takes them one at a time through ReadLine, choosing the quoted or unquoted reader for each
 * cell by its first character. The readers share the current line and position with ReadRow, and a
 * quoted cell may pull in further lines, so one row can use up several. Delimiter and quote are
 * looked up while reading, so set them before the first row.
 */
#include "presentation/LiteCsvParser.h"

namespace Cordelo::Localization {

namespace {
constexpr char LineSeparator = '\n';

// Strips carriage returns and line feeds from both ends only; those inside a cell that runs over
// several lines stay, and so do spaces.
std::string TrimControlChars(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == '\r' || text[begin] == '\n')) {
        ++begin;
    }
    while (end > begin && (text[end - 1] == '\r' || text[end - 1] == '\n')) {
        --end;
    }
    return text.substr(begin, end - begin);
}
} // namespace

LiteCsvParser::LiteCsvParser(std::string_view text, EmptyLineBehavior behavior) : emptyLineBehavior(behavior)
{
    std::size_t start = 0;
    // A start equal to the size is still valid for substr and gives an empty last line, which is
    // dropped: "a\nb\n" yields "a" and "b". A carriage return before the line feed stays on the
    // line until ReadRow trims the cells.
    while (start <= text.size()) {
        const std::size_t end = text.find(LineSeparator, start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty()) {
            Lines.emplace_back(line);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

std::optional<std::string> LiteCsvParser::ReadLine()
{
    if (LineIndex >= Lines.size()) {
        return std::nullopt;
    }
    return Lines[LineIndex++];
}

// Returns false without touching the columns when the lines have run out.
bool LiteCsvParser::ReadRow(std::vector<std::string>& columns)
{
    std::optional<std::string> line;
    while (true) {
        line = ReadLine();
        if (!line) {
            return false;
        }
        if (!line->empty()) {
            break;
        }
        if (emptyLineBehavior == EmptyLineBehavior::Ignore) {
            continue;
        }
        if (emptyLineBehavior == EmptyLineBehavior::EndOfFile) {
            return false;
        }
        if (emptyLineBehavior == EmptyLineBehavior::NoColumns) {
            columns.clear();
            return true;
        }
        break; // EmptyColumn: parse the empty line as one empty column
    }
    CurrLine = *line;
    CurrPos = 0;
    pastLastLine = false;
    std::size_t count = 0;
    while (true) {
        std::string column = (CurrPos < CurrLine.size() && CurrLine[CurrPos] == Quote()) ? ReadQuotedColumn()
                                                                                            : ReadUnquotedColumn();
        // Overwrites the strings of the previous row before adding new ones; the resize below cuts
        // off what a longer previous row left over.
        if (count < columns.size()) {
            columns[count] = std::move(column);
        } else {
            columns.push_back(std::move(column));
        }
        ++count;
        // Both readers stop on a delimiter or at the line's end. After a trailing delimiter the
        // position equals the size, so one more empty cell is read: "a," gives "a" and an empty
        // cell.
        if (pastLastLine || CurrPos >= CurrLine.size()) {
            break;
        }
        ++CurrPos; // the delimiter
    }
    columns.resize(count);
    for (std::string& column : columns) {
        column = TrimControlChars(column);
    }
    return true;
}

bool LiteCsvParser::ReadAll(std::vector<std::vector<std::string>>& dataGrid)
{
    std::vector<std::string> row;
    while (ReadRow(row)) {
        dataGrid.push_back(row);
    }
    return true;
}

std::string LiteCsvParser::ReadUnquotedColumn()
{
    const std::size_t start = CurrPos;
    std::size_t end = CurrLine.find(Delimiter(), CurrPos);
    if (end == std::string::npos) {
        end = CurrLine.size();
    }
    // Left on the delimiter, not after it; ReadRow steps over it.
    CurrPos = end;
    return CurrLine.substr(start, end - start);
}

std::string LiteCsvParser::ReadQuotedColumn()
{
    std::string text;
    ++CurrPos; // the opening quote
    while (true) {
        if (CurrPos >= CurrLine.size()) {
            // The cell goes on in the next line.
            std::optional<std::string> next = ReadLine();
            if (!next) {
                pastLastLine = true;
                return text;
            }
            text += LineSeparator;
            // Replaces the line ReadRow is working on, so the cells after this one are read from
            // the continuation line.
            CurrLine = *next;
            CurrPos = 0;
            continue;
        }
        const char current = CurrLine[CurrPos];
        if (current == Quote()) {
            // A doubled quote stands for one quote in the text: "a""b" in quotes reads as a"b.
            if (CurrPos + 1 < CurrLine.size() && CurrLine[CurrPos + 1] == Quote()) {
                text += Quote();
                CurrPos += 2;
                continue;
            }
            break; // closing quote
        }
        text += current;
        ++CurrPos;
    }
    // Text after the closing quote belongs to the same cell: "ab"c reads as abc.
    if (CurrPos + 1 < CurrLine.size()) {
        ++CurrPos;
        // When a delimiter follows the closing quote at once, this adds nothing and leaves the
        // position on it.
        text += ReadUnquotedColumn();
    } else {
        CurrPos = CurrLine.size();
    }
    return text;
}

} // namespace Cordelo::Localization
