/*
 * Each node here ties one label or list to a translation key and rewrites its text when it starts
 * and whenever the manager raises LocalizationChanged. The text already on show is handed over as
 * the fallback, so a missing translation leaves the label as it is. All nodes share the single
 * LocalizationManager and keep the id of their subscription, which their destructors give back.
 */
#include "presentation/LocalizedText.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace Cordelo::Localization {

namespace {
LocalizationManager& Manager()
{
    return LocalizationManager::Instance();
}
} // namespace

// ---- LocalizedText ------------------------------------------------------------------------

LocalizedText::LocalizedText(Core::Ui::Text& textLabel, std::string key)
    : Node("LocalizedText"), localizationKey(std::move(key)), label(textLabel)
{
    StartLocalizing();
}

// Only stores its members. Starting here would call the base Localize, since a subclass's override
// is not yet in effect while its base is being built, and the arguments would still be unset.
LocalizedText::LocalizedText(Core::Ui::Text& textLabel, std::string key, DeferStart)
    : Node("LocalizedText"), localizationKey(std::move(key)), label(textLabel)
{
}

LocalizedText::~LocalizedText()
{
    // The handler captures this node, so it must leave the event before the node is gone.
    Manager().LocalizationChanged.Remove(listener);
}

void LocalizedText::StartLocalizing()
{
    // An id of 0 means not subscribed yet. A repeated call refreshes the text without adding a
    // second handler.
    if (listener == 0) {
        listener = Manager().LocalizationChanged.Add([this] { Localize(); });
    }
    Localize();
}

void LocalizedText::Localize()
{
    label.text = Manager().Localize(localizationKey, label.text);
}

// ---- With arguments -----------------------------------------------------------------------

LocalizedTextInt::LocalizedTextInt(Core::Ui::Text& textLabel, std::string key, std::vector<int> values)
    : LocalizedText(textLabel, std::move(key), DeferStart{}), arguments(std::move(values))
{
    StartLocalizing();
}

void LocalizedTextInt::Localize()
{
    std::vector<FormatArgument> values(arguments.begin(), arguments.end());
    label.text = Manager().Localize(localizationKey, label.text, values);
}

LocalizedTextFloat::LocalizedTextFloat(Core::Ui::Text& textLabel, std::string key, std::vector<float> values)
    : LocalizedText(textLabel, std::move(key), DeferStart{}), arguments(std::move(values))
{
    StartLocalizing();
}

void LocalizedTextFloat::Localize()
{
    // FormatArgument has no float alternative, so each value is widened to double explicitly.
    std::vector<FormatArgument> values;
    for (float value : arguments) {
        values.emplace_back(double(value));
    }
    label.text = Manager().Localize(localizationKey, label.text, values);
}

LocalizedTextString::LocalizedTextString(Core::Ui::Text& textLabel, std::string key, std::vector<std::string> values)
    : LocalizedText(textLabel, std::move(key), DeferStart{}), arguments(std::move(values))
{
    StartLocalizing();
}

void LocalizedTextString::Localize()
{
    std::vector<FormatArgument> values(arguments.begin(), arguments.end());
    label.text = Manager().Localize(localizationKey, label.text, values);
}

// ---- LocalizedDropdown --------------------------------------------------------------------

LocalizedDropdown::LocalizedDropdown(Core::Ui::Dropdown& list, std::vector<std::string> keys)
    : Node("LocalizedDropdown"), localizationKeys(std::move(keys)), dropdown(list)
{
    listener = Manager().LocalizationChanged.Add([this] { Localize(); });
    Localize();
}

LocalizedDropdown::~LocalizedDropdown()
{
    Manager().LocalizationChanged.Remove(listener);
}

void LocalizedDropdown::Localize()
{
    // Stops at the shorter list: with three keys and five options, the last two options keep their
    // text.
    for (std::size_t index = 0; index < localizationKeys.size() && index < dropdown.options.size(); ++index) {
        dropdown.options[index] = Manager().Localize(localizationKeys[index], dropdown.options[index]);
    }
    if (dropdown.label) {
        const std::size_t selected = std::size_t(dropdown.Value());
        // A negative selection becomes a huge index after the cast and fails this check, leaving
        // the caption alone.
        if (selected < localizationKeys.size()) {
            dropdown.label->text = Manager().Localize(localizationKeys[selected], dropdown.label->text);
        }
    }
}

} // namespace Cordelo::Localization
