#pragma once
// Every player-facing text goes through this table of translations. Code always passes an English
// fallback, shown whenever anything is missing, so the game runs with an incomplete or absent table.

#include "engine/Event.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Cordelo::Localization {

/// The device languages the game tells apart (only some have a translation).
enum class SystemLanguage {
    English,
    Hungarian,
    German,
    Spanish,
    French,
    Italian,
    Japanese,
    Portuguese,
    Russian,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Korean,
    Other,
};

/// The device's language, read from the user's locale settings (LC_ALL, LC_MESSAGES, LANG).
SystemLanguage DetectSystemLanguage();
/// The language a POSIX locale name ("de_DE.UTF-8") stands for.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

/// One argument of a composite format.
using FormatArgument = std::variant<int, long long, double, std::string>;

/// Fills "{0}", "{1:D2}", "{0:N0}"... with the arguments ("{{" and "}}" are literal braces). A
/// placeholder with no argument stays as written and is logged, never a crash.
std::string FormatComposite(std::string_view format, const std::vector<FormatArgument>& arguments);

class LocalizationManager {
public:
    /// The one manager, created on first use.
    static LocalizationManager& Instance();

    /// Loads the table at `path` and picks the language for the device, once.
    void Initialize(std::string_view path, std::string_view defaultLanguage,
                    const std::map<SystemLanguage, std::string>& availableLanguages);
    /// The same, with the language given instead of read from the device (tests, --language).
    void Initialize(std::string_view path, std::string_view defaultLanguage,
                    const std::map<SystemLanguage, std::string>& availableLanguages, SystemLanguage systemLanguage);
    /// Reads every text resource under `path` into the table, when the table is still empty.
    void Load(std::string_view path);

    std::string Localize(std::string_view localizationKey, std::string_view defaultValue) const;
    std::string Localize(std::string_view localizationKey, std::string_view defaultValue,
                         const std::vector<FormatArgument>& arguments) const;

    const std::string& Language() const { return language; }
    /// Stores the code and tells every listener.
    void SetLanguage(std::string_view code);
    bool IsInitialized() const { return isInitialized; }
    /// Language codes the table holds, in the order of its header.
    std::vector<std::string> Languages() const;

    Core::Event<> LocalizationChanged;

    /// The system-language table the home scene initializes with.
    static const std::map<SystemLanguage, std::string>& GameLanguages();
    /// Back to a fresh, uninitialized manager (tests).
    void Reset();

private:
    LocalizationManager();
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> dictionary;
    std::vector<std::string> languageOrder;
    std::string language = "enUS";
    bool isInitialized = false;
};

/// "ExtraMoves" -> "Extra moves".
std::string DisplayCamelCaseString(std::string_view camelCase);

} // namespace Cordelo::Localization
