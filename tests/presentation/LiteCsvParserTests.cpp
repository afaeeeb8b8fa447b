/*
 * Tests how CSV text is split into rows and cells. A helper reads a whole text at once for the
 * table of quoting and line rules, while the other tests read row by row to check the reused
 * column list and changed separators.
 */
#include "presentation/LiteCsvParser.h"

#include <gtest/gtest.h>

using Cordelo::Localization::EmptyLineBehavior;
using Cordelo::Localization::LiteCsvParser;
using Rows = std::vector<std::vector<std::string>>;

namespace {
// Each call uses a fresh parser, so no reading position carries over between cases.
Rows ReadAll(const std::string& text, EmptyLineBehavior behavior = EmptyLineBehavior::NoColumns)
{
    LiteCsvParser parser(text, behavior);
    Rows rows;
    parser.ReadAll(rows);
    return rows;
}
} // namespace

TEST(LiteCsvParser, ReadsCellsByTheQuotingAndLineRules)
{
    struct Case {
        const char* name;
        std::string text;
        Rows expected;
    };
    // A final line feed adds no empty row, while a final delimiter does add an empty cell. Blank
    // lines are dropped even between quotes, so of the two line feeds in the last case one
    // remains.
    const std::vector<Case> cases = {
        {"plain cells", "a,b,c\n", {{"a", "b", "c"}}},
        {"empty middle cell", "a,,b", {{"a", "", "b"}}},
        {"trailing delimiter gives an empty last cell", "a,b,", {{"a", "b", ""}}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
        {"delimiter inside quotes", "\"a,b\",c", {{"a,b", "c"}}},
        {"text after the closing quote joins the cell", "\"ab\"c,d", {{"abc", "d"}}},
        {"quoted cell over two lines", "\"one\ntwo\",three\nnext", {{"one\ntwo", "three"}, {"next"}}},
        {"quoted cell running past the last line", "\"open\nend", {{"open\nend"}}},
        {"empty lines are dropped", "a\n\n\nb\n", {{"a"}, {"b"}}},
        {"carriage returns read like bare line feeds", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"an empty line inside a quoted cell is lost", "\"x\n\ny\"", {{"x\ny"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.text), c.expected) << c.name;
    }
}

TEST(LiteCsvParser, ReusesTheColumnListAndDropsColumnsOfALongerEarlierRow)
{
    LiteCsvParser parser("a,b,c\nd\n");
    std::vector<std::string> columns;
    ASSERT_TRUE(parser.ReadRow(columns));
    // The list still holds three cells here and must shrink to one, or b and c would show up in
    // the second row.
    ASSERT_TRUE(parser.ReadRow(columns));
    EXPECT_EQ(columns, (std::vector<std::string>{"d"}));
    EXPECT_FALSE(parser.ReadRow(columns));
}

TEST(LiteCsvParser, HonoursAnotherDelimiterAndQuote)
{
    LiteCsvParser parser("'a;b';c");
    // Both characters are set before the first ReadRow, which is where the cells are split.
    parser.SetDelimiter(';');
    parser.SetQuote('\'');
    std::vector<std::string> columns;
    ASSERT_TRUE(parser.ReadRow(columns));
    EXPECT_EQ(columns, (std::vector<std::string>{"a;b", "c"}));
}
