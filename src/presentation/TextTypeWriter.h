#pragma once
// Reveals a text letter by letter, one letter a frame, as the tutorial's speech bubble does.

#include "engine/Event.h"
#include "engine/Node.h"

#include <string>

namespace Cordelo::Core::Ui {
class Text;
}

namespace Cordelo::Localization {

/// Sits on a text label (make it a child of the label, or anywhere that lives as long).
class TextTypeWriter : public Core::Node {
public:
    explicit TextTypeWriter(Core::Ui::Text& label);

    Core::Ui::Text& label;
    bool playOnStart = true;
    float delayToStart = 0.0f;
    Core::Event<> onStart;
    /// Also fires when a reveal is cut short by disabling the writer.
    Core::Event<> onFinish;
    Core::RoutineHandle typingRoutine;
    std::string story;
    bool finished = false;

    /// With playOnStart, reveals the label's current text after delayToStart.
    void Start();
    /// Stops any reveal, empties the label and reveals `text` after `delay` seconds.
    void ChangeText(const std::string& text, float delay);
    /// Starts the reveal of `story` after `delay` seconds.
    void PlayTextRoutine(float delay);

    void OnEnable() override;
    void OnDisable() override;

private:
    Core::Routine Reveal(float delay);
};

} // namespace Cordelo::Localization
