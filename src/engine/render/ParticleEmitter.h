#pragma once
// A small particle system: bursts and steady streams of images that fly, fall, spin, shrink and
// fade. Works in the world (sizes in world units) or on a canvas (canvas units). Particles are
// decoration: they draw from their own generator, so they never shift the game's random sequence.

#include "engine/Node.h"
#include "engine/render/Drawable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Cordelo::Core {

/// A value picked uniformly between min and max for each particle.
struct Range {
    float min = 0.0f;
    float max = 0.0f;
};

class ParticleEmitter : public Node, public Drawable {
public:
    explicit ParticleEmitter(std::string name = "Particles");

    std::string image = "Fx/Particle";
    /// Particles per second while playing (0: bursts only).
    float emissionRate = 0.0f;
    int maxParticles = 256;
    Range lifetime{0.6f, 1.0f};  ///< seconds
    Range speed{1.0f, 3.0f};     ///< units per second
    float direction = 90.0f;     ///< degrees, 90 is up
    float spread = 360.0f;       ///< degrees around `direction`
    Vec2 gravity{0.0f, -4.0f};   ///< units per second squared
    Range startSize{0.2f, 0.4f}; ///< units
    float endSizeFactor = 0.2f;  ///< size at the end of life, as a fraction of the start
    Range angularSpeed{-180.0f, 180.0f}; ///< degrees per second
    Color startColor = Color::White();
    Color endColor = Color::FromHex(0xFFFFFF, 0.0f);
    /// Where emitted particles start, as a box around the emitter (half extents).
    Vec2 emitBox{0.0f, 0.0f};

    /// Emits `count` particles at once (plays even while stopped).
    void Burst(int count);
    void Play();
    /// Stops emitting; living particles finish their lives.
    void Stop();
    bool IsPlaying() const { return playing; }
    /// Held: its particles stand where they are and none are emitted, until it is let go, when it
    /// goes on from there (the time held is not made up). For decoration under a popup.
    void Hold(bool still) { held = still; }
    bool IsHeld() const { return held; }
    int AliveCount() const { return int(particles.size()); }
    /// Reseeds the generator so a run looks the same each time.
    void SetSeed(std::uint32_t seed) { state = seed ? seed : 1u; }

    void Update(float deltaTime) override;
    void Draw(const DrawContext& context) const override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
    };
    float NextUnit();
    float Pick(Range range) { return range.min + (range.max - range.min) * NextUnit(); }
    void Emit();
    std::vector<Particle> particles;
    std::uint32_t state = 0x9E3779B9u;
    float pending = 0.0f;
    bool playing = false;
    bool held = false;
};

} // namespace Cordelo::Core
