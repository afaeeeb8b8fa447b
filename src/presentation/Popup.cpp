#include "presentation/Popup.h"


#include "engine/GameLoop.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SoundManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <map>

namespace Cordelo::Core {

namespace {

std::map<std::string, PopupFactory, std::less<>>& PopupClasses()
{
    static std::map<std::string, PopupFactory, std::less<>> classes{
        {"LoadingPopup", [] { return std::unique_ptr<Popup>(std::make_unique<LoadingPopup>()); }},
    };
    return classes;
}

std::map<std::string, WidgetFactory, std::less<>>& WidgetTypes()
{
    static std::map<std::string, WidgetFactory, std::less<>> types;
    return types;
}

std::unique_ptr<Node> MakeBuiltInWidget(const WidgetDescription& description)
{
    std::unique_ptr<Ui::Widget> widget;
    if (description.type == "button") {
        auto button = std::make_unique<AnimatedButton>(description.name);
        button->image = description.image;
        button->color = description.color;
        widget = std::move(button);
    } else if (description.type == "image") {
        auto image = std::make_unique<Ui::Image>(description.name, description.image);
        image->color = description.color;
        if (description.sliced) {
            image->SetSliced(description.border);
        }
        widget = std::move(image);
    } else if (description.type == "text") {
        std::string shown = description.text;
        if (!description.key.empty()) {
            shown = Localization::LocalizationManager::Instance().Localize(description.key, description.text);
        }
        auto text = std::make_unique<Ui::Text>(description.name, shown);
        text->color = description.color;
        text->fontSize = description.fontSize;
        widget = std::move(text);
    } else if (description.type == "toggle") {
        // `image` is the toggle's face; a small star in its corner shows while it is on.
        auto toggle = std::make_unique<Ui::Toggle>(description.name, description.image);
        toggle->color = description.color;
        auto& badge = toggle->CreateChild<Ui::Image>(description.name + "Badge", "UI/StarOn");
        badge.AnchorAt({1.0f, 0.0f}, {description.size.y * 0.32f, description.size.y * 0.32f});
        toggle->graphic = &badge;
        widget = std::move(toggle);
    } else if (description.type == "slider") {
        // A two-position switch: `image` is the track (UI/SliderTrack by default), with a round handle.
        auto slider = std::make_unique<Ui::Slider>(description.name,
                                                   description.image.empty() ? "UI/SliderTrack" : description.image);
        slider->color = description.color;
        slider->minValue = 0.0f;
        slider->maxValue = 1.0f;
        slider->wholeNumbers = true;
        // Off: the plain track, the handle left and "Off" on the right; on: a green track, the
        // handle right and "On" on the left, so the state reads at a glance.
        slider->offImage = slider->image;
        slider->onImage = "UI/SliderTrackOn";
        auto& label = slider->CreateChild<Ui::Text>(description.name + "State");
        label.anchorMin = {0.5f, 0.0f};
        label.anchorMax = {1.0f, 1.0f};
        label.sizeDelta = {0.0f, 0.0f};
        label.fontSize = description.size.y * 0.5f;
        label.color = Color::White();
        const auto& localization = Localization::LocalizationManager::Instance();
        slider->onText = localization.Localize("Settings.On", "On");
        slider->offText = localization.Localize("Settings.Off", "Off");
        slider->stateLabel = &label;
        auto& handle = slider->CreateChild<Ui::Image>(description.name + "Handle", "UI/SliderHandle");
        handle.AnchorAt({0.0f, 0.5f}, {description.size.y * 1.2f, description.size.y * 1.2f});
        slider->handle = &handle;
        slider->SetValue(slider->minValue, false);
        widget = std::move(slider);
    } else {
        widget = std::make_unique<Ui::Widget>(description.name);
    }
    if (description.stretch) {
        widget->StretchToParent();
    } else {
        widget->AnchorAt(description.anchor, description.size, description.portrait);
    }
    return widget;
}

bool IsBuiltInWidgetType(std::string_view type)
{
    return type == "group" || type == "image" || type == "text" || type == "button" || type == "toggle" ||
           type == "slider";
}

} // namespace

// ---- PopupAnimator ------------------------------------------------------------------------

void PopupAnimator::Play(std::string_view state)
{
    played.emplace_back(state);
    current = std::string(state);
    TweenManager* tweens = TweenManager::Current();
    if (!tweens) {
        return;
    }
    // A new scale or fade on the node takes over from the running one, from where the node is.
    if (state == "Open") {
        node.localScale = {ClosedScale, ClosedScale};
        node.opacity = 0.0f;
        tweens->ScaleTo(node, {1.0f, 1.0f}, OpenDuration, Ease::BackOut);
        tweens->FadeTo(node, 1.0f, OpenDuration, Ease::QuadOut);
    } else if (state == "Close") {
        tweens->ScaleTo(node, {ClosedScale, ClosedScale}, CloseDuration, Ease::QuadIn);
        tweens->FadeTo(node, 0.0f, CloseDuration, Ease::QuadIn);
    }
}

// ---- Popup --------------------------------------------------------------------------------

Popup::Popup() : Ui::Widget("Popup") {}

Popup::~Popup() = default;

void Popup::OnCreate()
{
    // The animator and the focused control come from the template; nothing more to look up here.
}

void Popup::OnStart()
{
    if (!openSound.empty()) {
        PlaySound::Play(openSound);
    }
    onOpen.Raise();
    if (animator) {
        animator->Play("Open");
    }
}

Routine Popup::DestroyPopup()
{
    co_await WaitForSeconds(0.5);
    Destroy();
}

void Popup::Close()
{
    // Two close paths in one moment (an auto-close and a button) would otherwise take a second
    // popup's entries off the stacks.
    if (closing) {
        return;
    }
    closing = true;
    if (!closeSound.empty()) {
        PlaySound::Play(closeSound);
    }
    onClose.Raise();
    if (BaseScene* scene = parentScene.Get()) {
        scene->ClosePopup(*this);
    }
    if (animator) {
        animator->Play("Close");
        StartRoutine(DestroyPopup());
    } else {
        Destroy();
    }
}

Node* Popup::Widget(std::string_view widgetName) const
{
    Node* found = Find(widgetName);
    if (!found) {
        Log::Error((templatePath.empty() ? name : templatePath) + ": no widget named \"" + std::string(widgetName) +
                   "\"");
    }
    return found;
}

void Popup::LogWrongWidgetType(std::string_view widgetName) const
{
    Log::Error((templatePath.empty() ? name : templatePath) + ": the widget \"" + std::string(widgetName) +
               "\" is not of the type its popup class expects");
}

void Popup::ApplyOrientation(bool landscape)
{
    landscapeLayout = landscape;
    for (const WidgetPlace& place : places) {
        const Vec2 position = landscape ? place.landscape : place.portrait;
        if (auto* widget = dynamic_cast<Ui::Widget*>(place.widget)) {
            widget->anchoredPosition = position;
        } else {
            place.widget->localPosition = position;
        }
    }
}

void Popup::Update(float deltaTime)
{
    Ui::Widget::Update(deltaTime);
    const bool landscape = !Platform::Window().Size().IsPortrait();
    if (landscape != landscapeLayout) {
        ApplyOrientation(landscape);
    }
}

// ---- Registries ---------------------------------------------------------------------------

void RegisterPopupClass(std::string className, PopupFactory factory)
{
    PopupClasses()[std::move(className)] = std::move(factory);
}

bool IsPopupClassRegistered(std::string_view className)
{
    return PopupClasses().find(className) != PopupClasses().end();
}

void RegisterWidgetType(std::string type, WidgetFactory factory)
{
    WidgetTypes()[std::move(type)] = std::move(factory);
}

// ---- PopupTemplate ------------------------------------------------------------------------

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
                    throw TemplateError{"two widgets are named \"" + description.name + "\""};
                }
                if (!IsBuiltInWidgetType(description.type) && WidgetTypes().find(description.type) == WidgetTypes().end()) {
                    throw TemplateError{"widget \"" + description.name + "\" has the unknown type \"" + description.type + "\""};
                }
                if (!description.action.empty() && (description.action != "Close" || description.type != "button")) {
                    throw TemplateError{"widget \"" + description.name + "\": the only action is \"Close\", on a button"};
                }
                const auto isParent = [&](const WidgetDescription& other) { return other.name == description.parent; };
                if (!description.parent.empty() && std::none_of(parsed.widgets.begin(), parsed.widgets.end(), isParent)) {
                    throw TemplateError{"widget \"" + description.name + "\" names the parent \"" + description.parent +
                                        "\", which is not an earlier widget"};
                }
                parsed.widgets.push_back(std::move(description));
            }
        }
        const auto isSelected = [&](const WidgetDescription& widget) { return widget.name == parsed.selected; };
        if (!parsed.selected.empty() && std::none_of(parsed.widgets.begin(), parsed.widgets.end(), isSelected)) {
            throw TemplateError{"\"selected\" names no widget: \"" + parsed.selected + "\""};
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

std::unique_ptr<Popup> PopupTemplate::Instantiate() const
{
    auto found = PopupClasses().find(className);
    if (found == PopupClasses().end()) {
        Log::Error(path + ": no popup class is registered under \"" + className + "\"");
        return nullptr;
    }
    std::unique_ptr<Popup> popup = found->second();
    if (!popup) {
        Log::Error(path + ": the popup class \"" + className + "\" made nothing");
        return nullptr;
    }
    popup->name = className;
    popup->templatePath = path;
    popup->openSound = openSound;
    popup->closeSound = closeSound;
    if (size.x > 0.0f && size.y > 0.0f) {
        popup->AnchorAt({0.5f, 0.5f}, size);
    } else {
        popup->StretchToParent();
    }
    for (const WidgetDescription& description : widgets) {
        std::unique_ptr<Node> widget;
        auto custom = WidgetTypes().find(description.type);
        if (custom != WidgetTypes().end()) {
            widget = custom->second(description);
        } else {
            widget = MakeBuiltInWidget(description);
        }
        if (!widget) {
            Log::Error(path + ": the widget type \"" + description.type + "\" made nothing for \"" + description.name + "\"");
            continue;
        }
        widget->name = description.name;
        Node* parent = description.parent.empty() ? popup.get() : popup->Find(description.parent);
        if (!parent) {
            parent = popup.get();
        }
        Node& added = parent->AddChild(std::move(widget));
        added.SetActive(description.active);
        if (description.action == "Close") {
            if (auto* button = dynamic_cast<Ui::Button*>(&added)) {
                Popup* owner = popup.get();
                button->onClick.Add([owner] { owner->Close(); });
            }
        }
        popup->places.push_back({&added, description.portrait, description.landscape});
    }
    if (!selected.empty()) {
        popup->selected = popup->Find(selected);
    }
    if (animated) {
        popup->animator.emplace(*popup);
    }
    popup->ApplyOrientation(!Platform::Window().Size().IsPortrait());
    popup->SetUpdateEnabled(true);
    try {
        popup->OnCreate();
    } catch (const std::exception& error) {
        Log::Error(path + ": the popup class \"" + className + "\" failed to set itself up (" + error.what() + ")");
        return nullptr;
    }
    return popup;
}

} // namespace Cordelo::Core
