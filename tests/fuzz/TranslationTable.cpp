// The translation table and the formats in its texts: any table loads or is refused with a logged
// line, and every text of every language formats with the arguments the game passes, in bounded
// time and memory.
#include "FuzzSupport.h"

#include "presentation/LiteCsvParser.h"
#include "presentation/LocalizationManager.h"

using namespace Cordelo;
using Localization::LocalizationManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const std::string table(Fuzz::Text(data, size));
    Core::Resources::SetOverlay("FuzzLocalization/table", table);
    LocalizationManager& manager = LocalizationManager::Instance();
    manager.Reset();
    manager.Initialize("FuzzLocalization", "enUS", LocalizationManager::GameLanguages(), Localization::SystemLanguage::English);

    // The keys as the table lists them, and two the table may lack.
    std::vector<std::string> keys = {"Hud.Moves", "No.Such.Key"};
    Localization::LiteCsvParser parser(table);
    std::vector<std::string> row;
    while (parser.ReadRow(row) && keys.size() < 64) {
        if (!row.empty()) {
            keys.push_back(row[0]);
        }
    }
    const std::vector<Localization::FormatArgument> arguments = {12, 1234567ll, 2.5, std::string("04:59"), -7};
    for (const std::string& language : manager.Languages()) {
        manager.SetLanguage(language);
        for (const std::string& key : keys) {
            const std::string text = manager.Localize(key, "{0} and {1:N0}", arguments);
            // No text of ours comes near this; a format that makes one is the fault once found here.
            if (text.size() > 100000) {
                Fuzz::Fault("a text of " + std::to_string(text.size()) + " characters from \"" + key + "\"");
            }
        }
    }
    Core::Resources::ClearOverlays();
    return 0;
}
