// Reading a popup's template file: every field checked, a broken file refused with its path
// and the fault.

#include "presentation/PopupTemplate.h"

#include "engine/JsonText.h"
#include "engine/Log.h"
#include "presentation/Popup.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Cordelo::Core {

namespace {

using Json = nlohmann::json;

struct TemplateError {
    std::string message;
};

Vec2 ReadVec2(const Json& object, const char* key, Vec2 fallback)
{
    if (!object.contains(key)) {
        return fallback;
    }
    const Json& value = object.at(key);
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw TemplateError{std::string("\"") + key + "\" must be two numbers"};
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

float ReadNumber(const Json& object, const char* key, float fallback)
{
    if (!object.contains(key)) {
        return fallback;
    }
    if (!object.at(key).is_number()) {
        throw TemplateError{std::string("\"") + key + "\" must be a number"};
    }
    return object.at(key).get<float>();
}

std::string ReadString(const Json& object, const char* key, std::string fallback = {})
{
    if (!object.contains(key)) {
        return fallback;
    }
    if (!object.at(key).is_string()) {
        throw TemplateError{std::string("\"") + key + "\" must be a text"};
    }
    return object.at(key).get<std::string>();
}

bool ReadBool(const Json& object, const char* key, bool fallback)
{
    if (!object.contains(key)) {
        return fallback;
    }
    if (!object.at(key).is_boolean()) {
        throw TemplateError{std::string("\"") + key + "\" must be true or false"};
    }
    return object.at(key).get<bool>();
}

Color ReadColor(const Json& object, const char* key, Color fallback)
{
    if (!object.contains(key)) {
        return fallback;
    }
    const Json& value = object.at(key);
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() == 7 && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            return Color::FromHex(unsigned(std::stoul(text.substr(1), nullptr, 16)));
        }
    } else if (value.is_array() && value.size() == 4 &&
               std::all_of(value.begin(), value.end(), [](const Json& channel) { return channel.is_number(); })) {
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
    }
    throw TemplateError{std::string("\"") + key + "\" must be \"#RRGGBB\" or four numbers from 0 to 1"};
}

std::string ClassNameFromPath(std::string_view path)
{
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

std::optional<PopupTemplate> PopupTemplate::Parse(std::string_view path, std::string_view text)
{
    PopupTemplate parsed;
    parsed.path = std::string(path);
    try {
        std::string fault;
        const auto parsedDocument = ParseJson(text, fault);
        if (!parsedDocument) {
            Log::Error(parsed.path + ": not valid JSON (" + fault + ")");
            return std::nullopt;
        }
        const Json& document = *parsedDocument;
        if (!document.is_object()) {
            throw TemplateError{"the file must hold one JSON object"};
        }
        parsed.className = ReadString(document, "class", ClassNameFromPath(path));
        parsed.size = ReadVec2(document, "size", {0.0f, 0.0f});
        parsed.animated = ReadBool(document, "animated", true);
        parsed.selected = ReadString(document, "selected");
        parsed.openSound = ReadString(document, "openSound");
        parsed.closeSound = ReadString(document, "closeSound");
        if (document.contains("widgets")) {
            const Json& widgets = document.at("widgets");
            if (!widgets.is_array()) {
                throw TemplateError{"\"widgets\" must be a list"};
            }
            for (std::size_t index = 0; index < widgets.size(); ++index) {
                const Json& entry = widgets[index];
                const std::string where = "widget " + std::to_string(index);
                if (!entry.is_object()) {
                    throw TemplateError{where + " must be an object"};
                }
                WidgetDescription description;
                try {
                    description.name = ReadString(entry, "name");
                    description.type = ReadString(entry, "type", "group");
                    description.parent = ReadString(entry, "parent");
                    description.portrait = ReadVec2(entry, "portrait", {0.0f, 0.0f});
                    description.landscape = ReadVec2(entry, "landscape", description.portrait);
                    description.size = ReadVec2(entry, "size", {100.0f, 100.0f});
                    description.anchor = ReadVec2(entry, "anchor", {0.5f, 0.5f});
                    description.stretch = ReadBool(entry, "stretch", false);
                    description.fontSize = ReadNumber(entry, "fontSize", 48.0f);
                    description.image = ReadString(entry, "image");
                    description.text = ReadString(entry, "text");
                    description.key = ReadString(entry, "key");
                    description.color = ReadColor(entry, "color", Color::White());
                    description.active = ReadBool(entry, "active", true);
                    description.action = ReadString(entry, "action");
                    description.border = ReadNumber(entry, "border", 0.0f);
                    description.sliced = entry.contains("border");
                } catch (const TemplateError& error) {
                    throw TemplateError{where + ": " + error.message};
                }
                if (description.name.empty()) {
                    throw TemplateError{where + " has no \"name\""};
                }
                const auto sameName = [&](const WidgetDescription& other) { return other.name == description.name; };
                if (std::any_of(parsed.widgets.begin(), parsed.widgets.end(), sameName)) {
                    throw TemplateError{"two widgets are named " + QuotedForMessage(description.name)};
                }
                if (!IsWidgetTypeKnown(description.type)) {
                    throw TemplateError{"widget " + QuotedForMessage(description.name) + " has the unknown type " +
                                        QuotedForMessage(description.type)};
                }
                if (!description.action.empty() && (description.action != "Close" || description.type != "button")) {
                    throw TemplateError{"widget " + QuotedForMessage(description.name) + ": the only action is \"Close\", on a button"};
                }
                const auto isParent = [&](const WidgetDescription& other) { return other.name == description.parent; };
                if (!description.parent.empty() && std::none_of(parsed.widgets.begin(), parsed.widgets.end(), isParent)) {
                    throw TemplateError{"widget " + QuotedForMessage(description.name) + " names the parent " +
                                        QuotedForMessage(description.parent) + ", which is not an earlier widget"};
                }
                parsed.widgets.push_back(std::move(description));
            }
        }
        const auto isSelected = [&](const WidgetDescription& widget) { return widget.name == parsed.selected; };
        if (!parsed.selected.empty() && std::none_of(parsed.widgets.begin(), parsed.widgets.end(), isSelected)) {
            throw TemplateError{"\"selected\" names no widget: " + QuotedForMessage(parsed.selected)};
        }
    } catch (const Json::exception& error) {
        Log::Error(parsed.path + ": not valid JSON (" + error.what() + ")");
        return std::nullopt;
    } catch (const TemplateError& error) {
        Log::Error(parsed.path + ": " + error.message);
        return std::nullopt;
    }
    return parsed;
}

} // namespace Cordelo::Core
