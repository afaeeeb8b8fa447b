/*
 * Steps an image through the frames of named states. AddState fills a list that Find searches by
 * name; Play stops the running routine, puts up the first frame at once and leaves the later
 * frames to Run.
 */
#include "presentation/FrameAnimator.h"

#include "engine/Log.h"
#include "engine/ui/Image.h"

namespace Cordelo::Core {

FrameAnimator::FrameAnimator(Ui::Image& target) : Node("FrameAnimator"), image(target) {}

void FrameAnimator::AddState(std::string stateName, State state)
{
    for (auto& [name, existing] : states) {
        if (name == stateName) {
            existing = std::move(state);
            return;
        }
    }
    states.emplace_back(std::move(stateName), std::move(state));
}

const FrameAnimator::State* FrameAnimator::Find(std::string_view stateName) const
{
    for (const auto& [name, state] : states) {
        if (name == stateName) {
            return &state;
        }
    }
    return nullptr;
}

double FrameAnimator::Duration(std::string_view stateName) const
{
    const State* state = Find(stateName);
    return state ? state->frameTime * double(state->frames.size()) : 0.0;
}

void FrameAnimator::Play(std::string_view stateName)
{
    played.emplace_back(stateName);
    const State* state = Find(stateName);
    if (!state) {
        Log::Warning("FrameAnimator: no state \"" + std::string(stateName) + "\" on \"" + image.name + "\"");
        return;
    }
    // Stopped before the new routine starts, so two routines never write the same image in turn.
    running.Stop();
    if (state->frames.empty()) {
        return;
    }
    image.image = state->frames.front();
    playing = true;
    running = StartRoutine(Run(*state));
}

// Takes its own copy of the state, because AddState may replace or move the stored one while this
// routine waits between frames.
Routine FrameAnimator::Run(State state)
{
    for (std::size_t frame = 1; frame < state.frames.size(); ++frame) {
        co_await WaitForSeconds(state.frameTime);
        image.image = state.frames[frame];
    }
    // The last frame gets its full time too before playing drops, in step with Duration: three
    // frames of 0.07 take 0.21.
    co_await WaitForSeconds(state.frameTime);
    playing = false;
}

} // namespace Cordelo::Core
