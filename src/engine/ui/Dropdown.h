#pragma once
// A drop-down list: shows the chosen option in `label`; a click opens the options in a list on the
// canvas in front of everything, behind which a transparent blocker closes the list on a click
// anywhere else. Choosing an option sets the value, tells the listener and closes the list.

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Cordelo::Core::Ui {

class Dropdown;

/// The opened list's full-canvas layer: a click on it outside the list closes the list.
class DropdownLayer : public Button {
public:
    explicit DropdownLayer(Dropdown& dropdown);
    ~DropdownLayer() override;

private:
    friend class Dropdown;
    Dropdown* owner;
};

class Dropdown : public Selectable {
public:
    explicit Dropdown(std::string name = {}, std::string imagePath = {});
    ~Dropdown() override;

    std::vector<std::string> options;
    Event<int> onValueChanged;
    /// Shows the chosen option; may be null.
    Text* label = nullptr;
    /// Look of the opened list.
    std::string listImage;
    std::string itemImage;
    float itemHeight = 110.0f;
    float listBorder = 0.0f;
    float itemFontSize = 48.0f;
    Color itemTextColor = Color::FromHex(0x6B2D5C);

    int Value() const { return value; }
    /// Clamps to the options; the listener hears about a change only when `notify`.
    void SetValue(int index, bool notify = true);
    bool IsOpen() const { return layer != nullptr; }
    void Show();
    void Hide();
    /// The item buttons of the open list (empty when closed).
    const std::vector<Button*>& Items() const { return items; }

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override;

private:
    friend class DropdownLayer;
    void RefreshLabel();
    int value = 0;
    DropdownLayer* layer = nullptr;
    std::vector<Button*> items;
};

} // namespace Cordelo::Core::Ui
