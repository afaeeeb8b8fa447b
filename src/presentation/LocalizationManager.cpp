/*
 * Chooses a language, loads the translation tables and returns texts by key, with arguments filled
 * in where asked. Initialize loads the CSV files into one table per language, then picks the
 * language from the system locale or the default; until it has succeeded, Localize logs a fault
 * and returns the caller's default. Localize with arguments passes the text it found, or that
 * default, through FormatComposite, which replaces the numbered placeholders. Setting a language
 * only stores its code and tells the listeners, so they must fetch their texts again.
 */
#include "presentation/LocalizationManager.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SystemLocale.h"
#include "presentation/LiteCsvParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Cordelo::Localization {

using Core::Log;

// ---- System language ----------------------------------------------------------------------

SystemLanguage SystemLanguageFromLocale(std::string_view locale)
{
    // Cuts off the encoding and modifier and accepts both separators: "pt-BR" and "pt_BR.UTF-8"
    // both become language "pt" and region "BR". The comparison below is case-sensitive.
    std::string name(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    const std::string language = name.substr(0, name.find('_'));
    // Everything after the first underscore, so "zh_Hant_TW" has the region "Hant_TW"; that is why
    // the script is tested as a prefix below.
    const std::string region = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
    static const std::map<std::string, SystemLanguage, std::less<>> languages = {
        {"en", SystemLanguage::English},   {"hu", SystemLanguage::Hungarian},  {"de", SystemLanguage::German},
        {"es", SystemLanguage::Spanish},   {"fr", SystemLanguage::French},     {"it", SystemLanguage::Italian},
        {"ja", SystemLanguage::Japanese},  {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
        {"ko", SystemLanguage::Korean},
    };
    if (language == "zh") {
        // A desktop's plain Chinese locale (zh, zh_CN) is the generic language; the script or
        // region variants are the two written forms the table does not carry.
        if (region.empty() || region == "CN") {
            return SystemLanguage::Chinese;
        }
        if (region == "TW" || region == "HK" || region == "MO" || region.rfind("Hant", 0) == 0) {
            return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::ChineseSimplified;
    }
    // The plain POSIX locales name no language, so they count as English rather than Other.
    if (language == "C" || language == "POSIX") {
        return SystemLanguage::English;
    }
    auto found = languages.find(language);
    return found == languages.end() ? SystemLanguage::Other : found->second;
}

SystemLanguage DetectSystemLanguage()
{
    const std::string locale = Core::SystemLocaleName();
    // An unknown locale name counts as English; a known name of an unlisted language gives Other,
    // for which Initialize falls back to its default unless the caller's map lists it.
    return locale.empty() ? SystemLanguage::English : SystemLanguageFromLocale(locale);
}

// ---- Composite format ---------------------------------------------------------------------

namespace {

// A translator's format ("{0:F999}") can ask for any number; printing a billion digits would stall the game
// and take gigabytes, so precision and width stop where no text of ours could need more.
constexpr int MaxPrecision = 20;
constexpr int MaxWidth = 100;

// The digits after the format's letter, as atoi reads them, but saturating instead of overflowing;
// -1 when there are none (the kind's default applies).
int SpecDigits(std::string_view digits)
{
    std::size_t i = 0;
    while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) {
        negative = digits[i] == '-';
        ++i;
    }
    // Text that is not a number reads as 0, as with atoi, so "Fx" prints no decimals.
    if (i >= digits.size() || !std::isdigit(static_cast<unsigned char>(digits[i]))) {
        return digits.empty() ? -1 : 0;
    }
    long long value = 0;
    for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i) {
        // Capped at every digit, so the product never passes about ten billion and the result fits
        // an int however many digits follow.
        value = std::min<long long>(value * 10 + (digits[i] - '0'), 1'000'000'000);
    }
    // A negative number becomes -1, which the callers take as "use the default".
    return negative ? -1 : int(value);
}

// Cuts a width or precision down to its limit and logs the text that asked for it: "F999" prints
// 20 decimals. Callers deal with negative values before they get here.
int Bounded(int digits, int limit, const char* what, std::string_view format)
{
    if (digits > limit) {
        Log::Error("Text \"" + std::string(format) + "\" asks for a " + what + " of " + std::to_string(digits) + "; " +
                   std::to_string(limit) + " used");
        return limit;
    }
    return digits;
}

// Prints into a small buffer first and only prints again, into a string of the exact size, when
// the result does not fit. The values must match the pattern's types, since snprintf cannot check
// them.
template <typename... Values>
std::string Print(const char* pattern, Values... values)
{
    char small[64];
    const int length = std::snprintf(small, sizeof small, pattern, values...);
    if (length < 0) {
        return {};
    }
    if (std::size_t(length) < sizeof small) {
        return std::string(small, std::size_t(length));
    }
    // One more than the length, for the terminating zero snprintf writes; the resize below takes
    // it off again.
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, values...);
    text.resize(std::size_t(length));
    return text;
}

// Formats one argument by the letter and number after the colon. A string is returned as it is,
// whatever the format says. D applies to whole numbers only, F and N to both kinds; any other
// letter, or none, prints the plain value.
std::string FormatOne(const FormatArgument& argument, std::string_view formatSpec, std::string_view format)
{
    // Lower-case letters work like capitals: "n0" is the same as "N0".
    char kind = formatSpec.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(formatSpec[0])));
    const int digits = formatSpec.size() > 1 ? SpecDigits(formatSpec.substr(1)) : -1;
    if (const auto* text = std::get_if<std::string>(&argument)) {
        return *text;
    }
    const bool integral = !std::holds_alternative<double>(argument);
    const long long whole = std::holds_alternative<int>(argument)         ? std::get<int>(argument)
                            : std::holds_alternative<long long>(argument) ? std::get<long long>(argument)
                                                                          : 0;
    const double real = integral ? double(whole) : std::get<double>(argument);
    if (kind == 'D' && integral) {
        // Pads with zeros to the width, which includes the sign: 7 with "D3" gives 007, and -7
        // gives -07.
        return Print("%0*lld", digits < 0 ? 1 : Bounded(digits, MaxWidth, "width", format), whole);
    }
    if (kind == 'F') {
        // Two decimals when no number is given. Whole numbers go through double here.
        return Print("%.*f", digits < 0 ? 2 : Bounded(digits, MaxPrecision, "precision", format), real);
    }
    if (kind == 'N') {
        // Thousands grouped with commas, the invariant way.
        std::string plain = Print("%.*f", digits < 0 ? 2 : Bounded(digits, MaxPrecision, "precision", format), real);
        const std::size_t point = plain.find('.');
        std::string integerPart = plain.substr(0, point);
        const std::string rest = point == std::string::npos ? "" : plain.substr(point);
        // The sign is taken off before grouping, or it would count as a digit: -123456 would read
        // "-,123,456".
        const bool negative = !integerPart.empty() && integerPart[0] == '-';
        if (negative) {
            integerPart.erase(0, 1);
        }
        std::string grouped;
        for (std::size_t i = 0; i < integerPart.size(); ++i) {
            // A comma goes before each digit with a multiple of three digits left, itself
            // included. In 1234567 that is at positions 1 and 4, giving 1,234,567; the test for i
            // > 0 keeps a comma off the front of 123456.
            if (i > 0 && (integerPart.size() - i) % 3 == 0) {
                grouped += ',';
            }
            grouped += integerPart[i];
        }
        return (negative ? "-" : "") + grouped + rest;
    }
    if (integral) {
        return std::to_string(whole);
    }
    return Print("%g", real);
}

} // namespace

// Copies the text through and replaces placeholders such as {0} or {1:N0}. Doubled braces give a
// single one, so "{{0}}" comes out as {0}. A bad placeholder is logged and left visible in the
// text instead of failing.
std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments)
{
    std::string result;
    result.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            result += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            result += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            result += c;
            continue;
        }
        // Without a closing brace the rest is copied as it stands.
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            result.append(format.substr(i));
            break;
        }
        const std::string_view inside = format.substr(i + 1, close - i - 1);
        // For "{0:N0}" the inside is "0:N0", split into index "0" and format "N0", so 12345 comes
        // out as 12,345. Without a colon the whole inside is the index.
        const std::size_t colon = inside.find(':');
        const std::string_view indexText = inside.substr(0, colon);
        const std::string_view formatSpec = colon == std::string_view::npos ? std::string_view{} : inside.substr(colon + 1);
        bool numeric = !indexText.empty();
        for (char d : indexText) {
            numeric = numeric && std::isdigit(static_cast<unsigned char>(d));
        }
        // More than nine digits is past any argument list and past what atoi may read.
        numeric = numeric && indexText.size() <= 9;
        // The index is only meaningful when numeric holds; the test below checks that first, so
        // the 0 used otherwise never picks an argument.
        const std::size_t index = numeric ? std::size_t(std::atoi(std::string(indexText).c_str())) : 0;
        if (!numeric || index >= arguments.size()) {
            Log::Error("Text \"" + std::string(format) + "\" asks for {" + std::string(inside) + "} but has " +
                       std::to_string(arguments.size()) + " argument(s)");
            result.append(format.substr(i, close - i + 1));
        } else {
            result += FormatOne(arguments[index], formatSpec, format);
        }
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return result;
}

// ---- Manager ------------------------------------------------------------------------------

LocalizationManager::LocalizationManager()
{
    // Starts with one listener that does nothing, so raising it never needs a check.
    LocalizationChanged.Add([] {});
}

LocalizationManager& LocalizationManager::Instance()
{
    // Built on the first call and shared from then on.
    static LocalizationManager manager;
    return manager;
}

// Maps a system language to the column code used in the tables. A language without an entry, such
// as traditional Chinese, gets the default in Initialize.
const std::map<SystemLanguage, std::string>& LocalizationManager::GameLanguages()
{
    static const std::map<SystemLanguage, std::string> table = {
        {SystemLanguage::English, "enUS"}, {SystemLanguage::Hungarian, "huHU"}, {SystemLanguage::German, "deDE"},
        {SystemLanguage::Spanish, "esMX"}, {SystemLanguage::French, "frFR"},    {SystemLanguage::Italian, "itIT"},
        {SystemLanguage::Japanese, "jaJP"}, {SystemLanguage::Portuguese, "ptBR"}, {SystemLanguage::Russian, "ruRU"},
        {SystemLanguage::Chinese, "zhCN"},
    };
    return table;
}

void LocalizationManager::Initialize(std::string_view path, std::string_view defaultLanguage,
                                     const std::map<SystemLanguage, std::string>& availableLanguages)
{
    Initialize(path, defaultLanguage, availableLanguages, DetectSystemLanguage());
}

void LocalizationManager::Initialize(std::string_view path, std::string_view defaultLanguage,
                                     const std::map<SystemLanguage, std::string>& availableLanguages,
                                     SystemLanguage systemLanguage)
{
    // Once it has succeeded, further calls change nothing until Reset.
    if (isInitialized || path.empty() || defaultLanguage.empty()) {
        return;
    }
    // Leaves the manager uninitialized when no text is listed under the path, so a later call can
    // try again.
    if (Core::Resources::ListText(path).empty()) {
        return;
    }
    Load(path);
    auto found = availableLanguages.find(systemLanguage);
    // The tables are loaded before this, because setting the language raises the change event. The
    // view into the caller's map only has to last for this call, as SetLanguage copies it.
    SetLanguage(found != availableLanguages.end() ? std::string_view(found->second) : defaultLanguage);
    isInitialized = true;
}

// Reads every CSV file under the path into the shared tables. The first row names the languages
// from column 1 on, and column 0 of each later row is the key. Does nothing when tables are
// already there.
void LocalizationManager::Load(std::string_view path)
{
    if (!dictionary.empty()) {
        return;
    }
    for (const std::string& resource : Core::Resources::ListText(path)) {
        const std::optional<std::string> text = Core::Resources::LoadText(resource);
        if (!text) {
            continue;
        }
        LiteCsvParser parser(*text, EmptyLineBehavior::NoColumns);
        std::vector<std::string> header;
        if (!parser.ReadRow(header)) {
            continue;
        }
        // Each column's table looked up once per file, not once per text (2,500 texts at start).
        std::vector<std::map<std::string, std::string, std::less<>>*> tables(header.size(), nullptr);
        for (std::size_t column = 1; column < header.size(); ++column) {
            // A language that appears in several files is listed once, in the order first met.
            if (dictionary.find(header[column]) == dictionary.end()) {
                languageOrder.push_back(header[column]);
            }
            // The pointer is used for the whole file, so a table must not move while later columns
            // add theirs. Entry 0 stays null, which is why the loops start at 1.
            tables[column] = &dictionary[header[column]];
        }
        std::vector<std::string> row;
        std::size_t rowNumber = 1;
        while (parser.ReadRow(row)) {
            // Counts rows with the header as row 1. It is not the line number once a cell runs
            // over several lines or blank lines were dropped.
            ++rowNumber;
            // A row without columns has no key to read below.
            if (row.empty()) {
                continue;
            }
            if (row.size() < header.size()) {
                // A short row would read past its end; its texts are taken as far as they go.
                Log::Error(resource + ": row " + std::to_string(rowNumber) + " (\"" + row[0] + "\") has " +
                           std::to_string(row.size()) + " columns, expected " + std::to_string(header.size()));
            }
            // The first text of a key stays; the row is read anew, so its texts can be moved.
            for (std::size_t column = 1; column < header.size() && column < row.size(); ++column) {
                tables[column]->try_emplace(row[0], std::move(row[column]));
            }
        }
    }
}

// Goes through the conditions a lookup needs in turn and logs the first that fails. The returned
// text is a copy.
std::string LocalizationManager::Localize(std::string_view key, std::string_view defaultValue) const
{
    std::string fault;
    if (!isInitialized) {
        fault = "LocalizationManager hasn't been initialized";
    } else if (dictionary.empty()) {
        fault = "Couldn't find any languages in the provided localization file(s).";
    } else if (auto table = dictionary.find(language); table == dictionary.end()) {
        fault = "Language not found: " + language;
    } else if (auto text = table->second.find(key); text == table->second.end()) {
        fault = "Translation not found: " + std::string(key);
    } else {
        return text->second;
    }
    Log::Error(fault);
    return std::string(defaultValue);
}

std::string LocalizationManager::Localize(std::string_view key, std::string_view defaultValue,
                                          const std::vector<FormatArgument>& arguments) const
{
    // The default is formatted too when the key is missing, so it may carry the same placeholders.
    return FormatComposite(Localize(key, defaultValue), arguments);
}

// Does not check that the code has a table; Localize reports a missing one at each lookup. The
// event is raised even if the code is unchanged.
void LocalizationManager::SetLanguage(std::string_view code)
{
    language = std::string(code);
    LocalizationChanged.Raise();
}

std::vector<std::string> LocalizationManager::Languages() const
{
    return languageOrder;
}

void LocalizationManager::Reset()
{
    dictionary.clear();
    languageOrder.clear();
    language = "enUS";
    isInitialized = false;
    // Drops every listener, so those who still want the event must add themselves again. The one
    // that does nothing is put back, as in the constructor.
    LocalizationChanged.Clear();
    LocalizationChanged.Add([] {});
}

// ---- Camel case ---------------------------------------------------------------------------

std::string DisplayCamelCaseString(std::string_view camelCase)
{
    std::string result;
    for (std::size_t i = 0; i < camelCase.size(); ++i) {
        const char c = camelCase[i];
        // Each capital after the first character starts a new lower-case word: "levelMap" gives
        // "level map" and "GameScene" gives "Game scene". Capitals in a row are split too, so
        // "playHD" gives "play h d".
        if (i > 0 && std::isupper(static_cast<unsigned char>(c))) {
            result += ' ';
            result += char(std::tolower(static_cast<unsigned char>(c)));
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace Cordelo::Localization
