#include "presentation/TextTypeWriter.h"

#include "engine/ui/Text.h"

#include <algorithm>

namespace Cordelo::Localization {

namespace {
/// Length of the UTF-8 sequence that starts with this byte; a stray continuation byte counts as one
/// so a broken text still reveals to its end.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}
} // namespace

TextTypeWriter::TextTypeWriter(Core::Ui::Text& textLabel) : Node("TextTypeWriter"), label(textLabel) {}

void TextTypeWriter::Start()
{
    if (playOnStart) {
        ChangeText(label.text, delayToStart);
    }
}

void TextTypeWriter::OnEnable()
{
    finished = false;
}

void TextTypeWriter::OnDisable()
{
    // Disabling stops the reveal; whoever waits for its end still hears of it.
    if (!finished) {
        onFinish.Raise();
    }
}

void TextTypeWriter::ChangeText(const std::string& text, float delay)
{
    typingRoutine.Stop();
    story = text;
    label.text.clear();
    PlayTextRoutine(delay);
}

void TextTypeWriter::PlayTextRoutine(float delay)
{
    typingRoutine = StartRoutine(Reveal(delay));
}

Core::Routine TextTypeWriter::Reveal(float delay)
{
    co_await Core::WaitForSeconds(delay);
    onStart.Raise();
    // Letters land at the end of each frame, one a frame: step into that phase first, or the first
    // two letters would share a frame. A letter is a whole UTF-8 sequence, so Japanese and Cyrillic
    // never show half a character.
    co_await Core::WaitForEndOfFrame();
    std::size_t position = 0;
    while (position < story.size()) {
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(story[position])),
                                            story.size() - position);
        label.text.append(story, position, length);
        position += length;
        co_await Core::WaitForEndOfFrame();
    }
    onFinish.Raise();
    finished = true;
}

} // namespace Cordelo::Localization
