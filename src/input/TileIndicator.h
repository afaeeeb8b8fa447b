#pragma once
// The tile indicator: the frame on the board that stands for the player's finger when the game is
// played with a controller or the keyboard. It shows where the next swap or booster goes, hides
// itself a while after the last controller action, and its sparks run round the frame while it
// shows (the frame's texture scroll), so a still board still shows where the player is.

#include "engine/Node.h"
#include "engine/render/Drawable.h"

namespace Cordelo::Game::Actions {

class TileIndicator : public Core::Node, public Core::Drawable {
public:
    /// World units between two cells' centres (the board's tile size).
    static constexpr float Spacing = 1.3f;
    /// Sparks running round the frame.
    static constexpr int SparkCount = 4;
    static constexpr const char* FrameImage = "Game/TileIndicator";
    static constexpr const char* SparkImage = "Game/TileIndicatorSpark";

    TileIndicator();

    /// Texture scroll in turns of the frame per second.
    float speed = 1.0f;
    /// Seconds after the last controller action at which it hides.
    double hideTime = 5.0;
    /// How far the sparks have run round the frame, 0 to 1.
    float scroll = 0.0f;
    /// Loop time at which it hides.
    double timer = 0.0;

    /// Shows it and hides it `hideTime` seconds from now.
    void Show();
    bool IsShown() const { return IsActiveSelf(); }

    /// The scroll runs while shown; past `timer` it hides.
    void Update(float deltaTime) override;
    void Draw(const Core::DrawContext& context) const override;
};

} // namespace Cordelo::Game::Actions
