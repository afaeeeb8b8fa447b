// Reading a popup's template file: every field checked, a broken file refused with its path
// and the fault.

#include "presentation/PopupTemplate.h"

#include "engine/JsonFields.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "presentation/Popup.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Cordelo::Core {

namespace {

using Json = nlohmann::json;

using JsonFields::Child;
using JsonFields::Fail;

// The fields of the document (`location` "") and of its widgets ("widgets[3]"), each through the
// family of field readers every data file uses; a missing key keeps its default.

Vec2 ReadVec2(const Json& object, const char* key, const std::string& location, Vec2 fallback)
{
    // The default applies only to a missing key. A key that is present with the value null still
    // counts as present and goes on to the checks below.
    if (!object.contains(key)) {
        return fallback;
    }
    const Json& value = object.at(key);
    const std::string at = Child(location, key);
    // Exactly two elements are needed: [10] and [1, 2, 3] are both refused here. The elements are
    // converted afterwards, each under its own index, so a bad second number is reported at
    // element 1.
    if (!value.is_array() || value.size() != 2) {
        Fail(at, "expected two numbers [x, y], got " + JsonFields::Describe(value));
    }
    return {JsonFields::ReadFloat(value[0], JsonFields::Element(at, 0)), JsonFields::ReadFloat(value[1], JsonFields::Element(at, 1))};
}

float ReadNumber(const Json& object, const char* key, const std::string& location, float fallback)
{
    // The test comes first because at() on a const object throws for a missing key.
    return object.contains(key) ? JsonFields::ReadFloat(object.at(key), Child(location, key)) : fallback;
}

std::string ReadString(const Json& object, const char* key, const std::string& location, std::string fallback = {})
{
    return object.contains(key) ? JsonFields::ReadString(object.at(key), Child(location, key)) : fallback;
}

bool ReadBool(const Json& object, const char* key, const std::string& location, bool fallback)
{
    return object.contains(key) ? JsonFields::ReadBool(object.at(key), Child(location, key)) : fallback;
}

Color ReadColor(const Json& object, const char* key, const std::string& location, Color fallback)
{
    if (!object.contains(key)) {
        return fallback;
    }
    const Json& value = object.at(key);
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // The whole string is checked before stoul sees it, because stoul stops quietly at the
        // first character it can't use: "#12G456" would otherwise read as 0x12. The search starts
        // at index 1 to skip the hash sign.
        if (text.size() == 7 && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            // Base 16 over the six digits: "#FF8000" gives 0xFF8000, with red in the high byte.
            return Color::FromHex(unsigned(std::stoul(text.substr(1), nullptr, 16)));
        }
    } else if (value.is_array() && value.size() == 4 &&
               std::all_of(value.begin(), value.end(), [](const Json& channel) { return channel.is_number(); })) {
        // Integers pass is_number too, so [1, 0.5, 0, 1] is accepted as it stands.
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
    }
    // A string of the wrong shape lands here just as an array of the wrong length does, so both
    // get the same message.
    Fail(Child(location, key), "expected \"#RRGGBB\" or four numbers from 0 to 1, got " + JsonFields::Describe(value));
}

std::string ClassNameFromPath(std::string_view path)
{
    // "Popups/WinPopup" gives "WinPopup"; a path without a slash is used whole.
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// Fills one PopupTemplate field by field and hands it over only when the last check has passed. A
// fault in a field leaves through one of the catch blocks, which drop the half-filled result, so a
// caller gets a complete template or nothing.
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
            Fail({}, "the file must hold one JSON object");
        }
        parsed.className = ReadString(document, "class", {}, ClassNameFromPath(path));
        parsed.size = ReadVec2(document, "size", {}, {0.0f, 0.0f});
        parsed.animated = ReadBool(document, "animated", {}, true);
        parsed.selected = ReadString(document, "selected", {});
        parsed.openSound = ReadString(document, "openSound", {});
        parsed.closeSound = ReadString(document, "closeSound", {});
        // The key is optional: without it the template has no widgets, and a non-empty "selected"
        // is then refused below.
        if (document.contains("widgets")) {
            const Json& widgets = document.at("widgets");
            JsonFields::ReadArray(widgets, "widgets");
            for (std::size_t index = 0; index < widgets.size(); ++index) {
                const Json& entry = widgets[index];
                const std::string where = JsonFields::Element("widgets", index);
                JsonFields::RequireObject(entry, where);
                WidgetDescription description;
                description.name = ReadString(entry, "name", where);
                description.type = ReadString(entry, "type", where, "group");
                description.parent = ReadString(entry, "parent", where);
                description.portrait = ReadVec2(entry, "portrait", where, {0.0f, 0.0f});
                // Takes the portrait place just read as its default, so portrait must be read
                // first: with "portrait" [0, 200] and no "landscape", both hold (0, 200).
                description.landscape = ReadVec2(entry, "landscape", where, description.portrait);
                description.size = ReadVec2(entry, "size", where, {100.0f, 100.0f});
                description.anchor = ReadVec2(entry, "anchor", where, {0.5f, 0.5f});
                description.stretch = ReadBool(entry, "stretch", where, false);
                description.fontSize = ReadNumber(entry, "fontSize", where, 48.0f);
                description.image = ReadString(entry, "image", where);
                description.text = ReadString(entry, "text", where);
                description.key = ReadString(entry, "key", where);
                description.color = ReadColor(entry, "color", where, Color::White());
                description.active = ReadBool(entry, "active", where, true);
                description.action = ReadString(entry, "action", where);
                description.border = ReadNumber(entry, "border", where, 0.0f);
                // The presence of the key decides, not its value: "border": 0 still marks the
                // widget as sliced.
                description.sliced = entry.contains("border");
                // A missing name and an empty one look the same here, since ReadString falls back
                // to an empty string. The fault is placed by index because there is no name to
                // quote.
                if (description.name.empty()) {
                    Fail(where, "has no \"name\"");
                }
                // Parents, "selected" and the popup's own lookups all refer to widgets by name, so
                // a name must stand for one widget only.
                const auto sameName = [&](const WidgetDescription& other) { return other.name == description.name; };
                if (std::any_of(parsed.widgets.begin(), parsed.widgets.end(), sameName)) {
                    Fail({}, "two widgets are named " + QuotedForMessage(description.name));
                }
                // The type is looked up while parsing, so a custom type has to be registered
                // before any template that uses it is parsed.
                if (!IsWidgetTypeKnown(description.type)) {
                    Fail({}, "widget " + QuotedForMessage(description.name) + " has the unknown type " +
                             QuotedForMessage(description.type));
                }
                if (!description.action.empty() && (description.action != "Close" || description.type != "button")) {
                    Fail({}, "widget " + QuotedForMessage(description.name) + ": the only action is \"Close\", on a button");
                }
                // The list holds only the widgets before this one, as the current one is added
                // last. A widget therefore can't be its own parent and no cycle can form, and
                // whoever builds them in list order finds each parent already made.
                const auto isParent = [&](const WidgetDescription& other) { return other.name == description.parent; };
                if (!description.parent.empty() && std::none_of(parsed.widgets.begin(), parsed.widgets.end(), isParent)) {
                    Fail({}, "widget " + QuotedForMessage(description.name) + " names the parent " +
                             QuotedForMessage(description.parent) + ", which is not an earlier widget");
                }
                parsed.widgets.push_back(std::move(description));
            }
        }
        // Checked after the loop, so unlike a parent, the selected widget may stand anywhere in
        // the list.
        const auto isSelected = [&](const WidgetDescription& widget) { return widget.name == parsed.selected; };
        if (!parsed.selected.empty() && std::none_of(parsed.widgets.begin(), parsed.widgets.end(), isSelected)) {
            Fail({}, "\"selected\" names no widget: " + QuotedForMessage(parsed.selected));
        }
    } catch (const Json::exception& error) {
        Log::Error(parsed.path + ": not valid JSON (" + error.what() + ")");
        return std::nullopt;
    } catch (const JsonFields::Fault& fault) {
        // The location is left out when it is empty, as for faults that name their widget in the
        // message. Otherwise it comes between path and message: "Popups/WinPopup: widgets[3]: has
        // no "name"".
        Log::Error(parsed.path + ": " + (fault.location.empty() ? "" : fault.location + ": ") + fault.message);
        return std::nullopt;
    }
    return parsed;
}

} // namespace Cordelo::Core
