#pragma once
// An image's animation controller with named states: each state shows its frames one after the
// other for a fixed time each and then rests on its last frame. Every played state is recorded,
// so tests see what played.
//
//   auto& animator = chestImage.CreateChild<FrameAnimator>(chestImage);
//   animator.AddState("magical_open", {{"UI/ChestOpening1", "UI/ChestOpening2", "UI/ChestOpen"}, 0.07});
//   animator.Play("magical_open");

#include "engine/Node.h"

#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

namespace Ui {
class Image;
}

class FrameAnimator : public Node {
public:
    struct State {
        std::vector<std::string> frames;
        double frameTime = 0.1;
    };

    /// Animates `target`, which must outlive it (make it a child of the target).
    explicit FrameAnimator(Ui::Image& target);

    /// Adds or replaces a state.
    void AddState(std::string stateName, State state);
    /// Starts a state from its first frame, stopping the one playing; an unknown name is logged
    /// and changes nothing but the record.
    void Play(std::string_view stateName);
    bool IsPlaying() const { return playing; }
    const std::vector<std::string>& PlayedStates() const { return played; }
    /// The whole time a state takes; 0 when unknown.
    double Duration(std::string_view stateName) const;

private:
    Routine Run(State state);
    const State* Find(std::string_view stateName) const;

    Ui::Image& image;
    std::vector<std::pair<std::string, State>> states;
    std::vector<std::string> played;
    RoutineHandle running;
    bool playing = false;
};

} // namespace Cordelo::Core
