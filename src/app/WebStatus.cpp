/*
 * Gathers the state of the current scene, its popup and the player as JSON and passes on the
 * entries whose text differs from the last sent. Scene and popup are looked up afresh on each
 * call.
 */
#ifdef __EMSCRIPTEN__

#include "app/WebStatus.h"

#include "app/GameStatus.h"
#include "engine/web/WebPlatform.h"
#include "presentation/BaseScene.h"
#include "presentation/Popup.h"

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>

namespace Cordelo::App::Web {

namespace {

using nlohmann::json;

/// Sends an entry only when its text changed: the page parses it, which is not free every frame.
void Send(const char* key, const json& value)
{
    static std::unordered_map<std::string, std::string> sent;
    std::string text = value.dump();
    // A new key starts with empty text. Dumped JSON has at least one character, so a key's first
    // value is sent.
    std::string& last = sent[key];
    if (text != last) {
        Core::Web::SetStatusJson(key, text);
        last = std::move(text);
    }
}

} // namespace

void ReportGameStatus()
{
    const Core::BaseScene* scene = Core::BaseScene::Current();
    const Core::Popup* popup = scene ? scene->GetCurrentPopup() : nullptr;
    Send("popup", popup ? json(popup->TemplatePath()) : json(""));
    Send("popups", DescribePopups(scene));
    Send("buttons", DescribeButtons(scene));
    Send("level", DescribeLevel(scene));
    Send("tutorial", DescribeTutorial(popup));
    Send("player", DescribePlayer());
}

void ReportGameStatusOnRead()
{
    // These names must match the keys ReportGameStatus sends; a new entry belongs in both.
    Core::Web::DescribeStatusOnRead("popup,popups,buttons,level,tutorial,player", ReportGameStatus);
}

} // namespace Cordelo::App::Web

#endif // __EMSCRIPTEN__
