#pragma once
// A small CSV reader for the translation table: quoted cells with doubled quotes, cells that run
// over several lines, configurable delimiter and quote.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Localization {

/// How a row made of an empty line reads.
enum class EmptyLineBehavior { NoColumns = 0, EmptyColumn = 1, Ignore = 2, EndOfFile = 3 };

/// The characters a CSV reader treats specially: delimiter, quote, carriage return, line feed.
class CsvFileCommon {
public:
    static constexpr int DelimiterIndex = 0;
    static constexpr int QuoteIndex = 1;

    char Delimiter() const { return SpecialChars[DelimiterIndex]; }
    void SetDelimiter(char delimiter) { SpecialChars[DelimiterIndex] = delimiter; }
    char Quote() const { return SpecialChars[QuoteIndex]; }
    void SetQuote(char quote) { SpecialChars[QuoteIndex] = quote; }

    char SpecialChars[4] = {',', '"', '\r', '\n'};
    static constexpr char ControlChars[2] = {'\r', '\n'};
};

class LiteCsvParser : public CsvFileCommon {
public:
    /// Splits the text into lines at line feeds and drops the empty ones.
    LiteCsvParser(std::string_view text, EmptyLineBehavior emptyLineBehavior = EmptyLineBehavior::NoColumns);

    /// Reads the next row into `columns` (reused between rows); false at the end.
    bool ReadRow(std::vector<std::string>& columns);
    /// Appends every remaining row to `dataGrid`; always true.
    bool ReadAll(std::vector<std::vector<std::string>>& dataGrid);
    /// The next line, or nothing at the end.
    std::optional<std::string> ReadLine();

    std::vector<std::string> Lines;
    std::size_t LineIndex = 0;
    std::string CurrLine;
    std::size_t CurrPos = 0;
    EmptyLineBehavior emptyLineBehavior;

protected:
    std::string ReadQuotedColumn();
    std::string ReadUnquotedColumn();

private:
    bool pastLastLine = false;
};

} // namespace Cordelo::Localization
