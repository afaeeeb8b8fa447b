#pragma once
// Scene texts that translate themselves: each holds a key, shows its translation when it starts,
// and again whenever the language changes, with the label's own text as the fallback.

#include "engine/Event.h"
#include "engine/Node.h"
#include "presentation/LocalizationManager.h"

#include <string>
#include <vector>

namespace Cordelo::Core::Ui {
class Dropdown;
class Text;
} // namespace Cordelo::Core::Ui

namespace Cordelo::Localization {

/// Sits on a text label (make it a child of the label) and keeps it translated.
class LocalizedText : public Core::Node {
public:
    LocalizedText(Core::Ui::Text& label, std::string localizationKey);
    ~LocalizedText() override;

    std::string localizationKey;
    /// Sets the label to the translation of the key, the label's current text as the fallback.
    virtual void Localize();

protected:
    /// For subclasses: they call StartLocalizing at the end of their own constructor, once their
    /// arguments are set.
    struct DeferStart {};
    LocalizedText(Core::Ui::Text& label, std::string localizationKey, DeferStart);
    /// Subscribes and localizes once.
    void StartLocalizing();
    Core::Ui::Text& label;

private:
    Core::ListenerId listener = 0;
};

/// A translated composite format with integer arguments ("Level {0}").
class LocalizedTextInt : public LocalizedText {
public:
    LocalizedTextInt(Core::Ui::Text& label, std::string localizationKey, std::vector<int> arguments);
    std::vector<int> arguments;
    void Localize() override;
};

/// A translated composite format with number arguments.
class LocalizedTextFloat : public LocalizedText {
public:
    LocalizedTextFloat(Core::Ui::Text& label, std::string localizationKey, std::vector<float> arguments);
    std::vector<float> arguments;
    void Localize() override;
};

/// A translated composite format with text arguments.
class LocalizedTextString : public LocalizedText {
public:
    LocalizedTextString(Core::Ui::Text& label, std::string localizationKey, std::vector<std::string> arguments);
    std::vector<std::string> arguments;
    void Localize() override;
};

/// Keeps the options and the caption of a drop-down list translated, one key per option.
class LocalizedDropdown : public Core::Node {
public:
    LocalizedDropdown(Core::Ui::Dropdown& dropdown, std::vector<std::string> localizationKeys);
    ~LocalizedDropdown() override;

    std::vector<std::string> localizationKeys;
    void Localize();

private:
    Core::Ui::Dropdown& dropdown;
    Core::ListenerId listener = 0;
};

} // namespace Cordelo::Localization
