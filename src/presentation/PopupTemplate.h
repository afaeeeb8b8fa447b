#pragma once
// A popup's template: the layout file resources/Popups/<Name>.json (docs/popup-templates.md)
// read into its widgets and their places, from which Popup.cpp builds the popup.
//
//   if (auto parsed = PopupTemplate::Parse(path, text)) { auto popup = parsed->Instantiate(); }

#include "engine/Math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class Popup;

/// One widget as the template describes it.
struct WidgetDescription {
    std::string name;
    std::string type;   ///< "group", "image", "text", "button", or a registered type
    std::string parent; ///< an earlier widget's name; empty = the popup itself
    Vec2 portrait;      ///< anchored position in portrait
    Vec2 landscape;     ///< anchored position in landscape
    Vec2 size;
    Vec2 anchor{0.5f, 0.5f}; ///< the point of the parent both corners hang from (and the pivot)
    bool stretch = false;    ///< fills the parent instead (anchors (0,0)-(1,1))
    float fontSize = 48.0f;
    std::string image;
    std::string text;
    std::string key;    ///< localization key of `text`
    Color color = Color::White();
    bool active = true;
    std::string action; ///< "Close": the button closes its popup
    bool sliced = false; ///< image: nine-sliced by `border` image pixels
    float border = 0.0f;
};

/// A parsed template file.
class PopupTemplate {
public:
    /// Parses the text of the template at `path`; nothing (logged "<path>: <fault>") when it is broken.
    static std::optional<PopupTemplate> Parse(std::string_view path, std::string_view text);
    /// Makes the popup: its class, its widgets, its places; runs the creation hook. Null (logged)
    /// when the class is not registered.
    std::unique_ptr<Popup> Instantiate() const;

    std::string path;
    std::string className;
    Vec2 size;
    bool animated = true;
    std::string selected;
    std::string openSound;  ///< played by name when the popup starts
    std::string closeSound; ///< played by name when it closes
    std::vector<WidgetDescription> widgets;
};

} // namespace Cordelo::Core
