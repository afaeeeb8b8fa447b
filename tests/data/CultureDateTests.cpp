// Date texts per culture and the packed moment of the next life.

#include "data/CultureDate.h"
#include "support/DataTestSupport.h"

#include <gtest/gtest.h>

namespace Cordelo::Game::Common {
namespace {

using Core::DateTime;

// Checks that moments become text in the pattern of each culture and come back unchanged, and that
// the packed form of a moment survives the clock's offset. The date tests go through
// FormatCultureDate() and ParseCultureDate(), which must be given the same culture to undo each
// other. The packed tests set a ScopedClock first, because encoding and decoding use its offset.
// At() builds the moments for them all.
DateTime At(int year, int month, int day, int hour, int minute, int second) {
    // The optional is dereferenced without a check, so the parts must name a real date.
    return *DateTime::FromCivil(year, month, day, hour, minute, second);
}

TEST(CultureDate, WritesEachCulturesGeneralPattern) {
    // One-digit parts show which cultures pad with zeros. The moment at half past midnight shows
    // how hour 0 is written.
    const auto afternoon = At(2026, 3, 7, 16, 5, 9);
    const auto midnight = At(2026, 11, 23, 0, 30, 0);
    const struct {
        const char* culture;
        DateTime moment;
        const char* expected;
    } cases[] = {
        {"en-US", afternoon, "3/7/2026 4:05:09 PM"},
        {"en-US", midnight, "11/23/2026 12:30:00 AM"},
        {"en-US", At(2026, 1, 1, 12, 0, 0), "1/1/2026 12:00:00 PM"},
        {"de-DE", afternoon, "07.03.2026 16:05:09"},
        {"de-AT", afternoon, "07.03.2026 16:05:09"}, // same language, no own entry
        {"fr-FR", afternoon, "07/03/2026 16:05:09"},
        {"ru-RU", midnight, "23.11.2026 0:30:00"},
        {"ja-JP", afternoon, "2026/03/07 16:05:09"},
        {"xx-YY", afternoon, "03/07/2026 16:05:09"}, // unknown: invariant
        {"", afternoon, "03/07/2026 16:05:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.culture);
        // On the twelve-hour clock 16 becomes 4 PM, 0 becomes 12 AM and 12 stays 12 PM.
        EXPECT_EQ(FormatCultureDate(c.moment, c.culture), c.expected);
    }
}

TEST(CultureDate, ReadsBackWhatItWroteInEveryCulture) {
    // Covers the last second of a year, a leap day, a second past noon and the first day of year
    // 1, whose year needs leading zeros to keep four digits.
    const DateTime moments[] = {At(2026, 3, 7, 16, 5, 9), At(2026, 12, 31, 23, 59, 59), At(2024, 2, 29, 0, 0, 0),
                                At(2031, 7, 1, 12, 0, 1), At(1, 1, 1, 0, 0, 0)};
    const char* cultures[] = {"en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT", "pt-BR", "nl-NL",
                              "ru-RU", "pl-PL", "tr-TR", "ja-JP", "zh-CN", "ko-KR", "sv-SE", "xx-YY"};
    for (const char* culture : cultures) {
        for (const auto& moment : moments) {
            const auto text = FormatCultureDate(moment, culture);
            SCOPED_TRACE(std::string(culture) + " " + text);
            const auto back = ParseCultureDate(text, culture);
            // Stops before the dereference below if the text could not be read.
            ASSERT_TRUE(back.has_value());
            // The patterns carry no fractions, so equality holds because all the moments are whole
            // seconds.
            EXPECT_EQ(*back, moment);
        }
    }
}

TEST(CultureDate, RefusesTextsThatDoNotFollowThePatternOrNameNoDate) {
    // Most texts break a single rule and are otherwise close to valid, so each one points at its
    // own check in the parser.
    const struct {
        const char* culture;
        const char* text;
    } cases[] = {
        {"en-US", ""},
        {"en-US", "07.03.2026 16:05:09"},      // another culture's text
        {"en-US", "3/7/2026 4:05:09"},         // no AM/PM
        {"en-US", "3/7/2026 13:05:09 PM"},     // no hour 13 on a twelve-hour clock
        {"en-US", "3/7/2026 4:05:09 PM extra"},
        {"en-US", "2/30/2026 4:05:09 PM"},     // no 30 February
        {"de-DE", "7.3.2026 16:05:09"},        // two-digit day and month required
        {"de-DE", "07.03.2026 24:00:00"},
        {"de-DE", "07.03.2026 16:61:00"},
        {"ja-JP", "26/03/07 16:05:09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.culture) + " \"" + c.text + "\"");
        EXPECT_FALSE(ParseCultureDate(c.text, c.culture).has_value());
    }
}

TEST(PackedMoment, StoresUniversalTicksWithTheLocalBitSet) {
    const auto local = At(2026, 3, 7, 16, 5, 9);
    const std::int64_t offset = 3600; // local is one hour ahead of universal time
    // The clock holds for this scope and supplies the offset the encoder subtracts.
    Testing::ScopedClock clock(local, offset);
    const auto text = EncodePackedMoment(local);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '-') << "bit 63 makes the number negative";
    // The text is a signed number. Casting it to unsigned keeps all the bits, so the flags can be
    // read with masks.
    const auto packed = static_cast<std::uint64_t>(std::stoll(text));
    EXPECT_NE(packed & (std::uint64_t{1} << 63), 0u);
    // The mask keeps the low 62 bits and drops the two flag bits above them.
    const auto ticks = static_cast<std::int64_t>(packed & ((std::uint64_t{1} << 62) - 1));
    // 16:05:09 local time is 15:05:09 universal time, so the stored ticks are 3600 seconds fewer.
    EXPECT_EQ(ticks, local.ticks - offset * DateTime::TicksPerSecond);
}

TEST(PackedMoment, RoundTripsThroughTheClocksOffset) {
    // No offset, one hour ahead, five hours behind, and five and a half hours ahead for an offset
    // that is not a whole hour.
    const std::int64_t offsets[] = {0, 3600, -5 * 3600, 5 * 3600 + 1800};
    // Midnight on 1 January moves into the previous year when an hour is subtracted. The last
    // moment is more than a day from the end of year 9999, so no offset here pushes it past the
    // calendar.
    const DateTime moments[] = {At(2026, 3, 7, 16, 5, 9), At(2026, 1, 1, 0, 0, 0), At(9999, 12, 30, 12, 0, 0)};
    for (const auto offset : offsets) {
        for (const auto& moment : moments) {
            Testing::ScopedClock clock(moment, offset);
            // The half second shows that ticks below a whole second survive, which the culture
            // texts could not hold.
            const auto back = DecodePackedMoment(EncodePackedMoment(moment.AddSeconds(0.5)));
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->ticks, moment.AddSeconds(0.5).ticks);
        }
    }
}

TEST(PackedMoment, RefusesTextThatIsNoMoment) {
    Testing::ScopedClock clock(At(2026, 1, 1, 0, 0, 0), 0);
    // Spaces on either side are refused, not trimmed. The row of nines does not fit into 64 bits.
    // The last text is 2^62 - 1, which is a valid number but still no moment.
    const char* cases[] = {"", "abc", "12 ", " 12", "-", "1.5", "99999999999999999999", "4611686018427387903"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DecodePackedMoment(text).has_value());
    }
}

} // namespace
} // namespace Cordelo::Game::Common
