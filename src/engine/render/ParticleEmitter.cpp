/*
 * Emits, moves and draws short-lived image particles kept in the emitter's own space. Play and
 * Burst turn per-frame updates on; Update spawns from the emission rate, advances and removes
 * particles, and turns itself off once stopped and empty. Draw only reads that list, turning each
 * particle's age into size and colour.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Cordelo::Core {

ParticleEmitter::ParticleEmitter(std::string name) : Node(std::move(name)) {}

// The state must never be zero, since xorshift would then return zero forever; SetSeed replaces 0
// with 1. The top 24 bits fit a float exactly, so the result stays below 1.
float ParticleEmitter::NextUnit()
{
    // xorshift32: cheap, and separate from the game's seeded generator on purpose.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state >> 8) / float(1u << 24);
}

void ParticleEmitter::Emit()
{
    if (int(particles.size()) >= maxParticles) {
        return;
    }
    Particle particle;
    // With direction 90 and spread 60, angles run from 60 up to 120 degrees.
    const float angle = (direction + (NextUnit() - 0.5f) * spread) * std::numbers::pi_v<float> / 180.0f;
    const float speedValue = Pick(speed);
    particle.velocity = {std::cos(angle) * speedValue, std::sin(angle) * speedValue};
    particle.position = {(NextUnit() * 2.0f - 1.0f) * emitBox.x, (NextUnit() * 2.0f - 1.0f) * emitBox.y};
    // The floor keeps Draw's age / life from dividing by zero.
    particle.life = std::max(0.01f, Pick(lifetime));
    particle.size = Pick(startSize);
    particle.rotation = NextUnit() * 360.0f;
    particle.spin = Pick(angularSpeed);
    particles.push_back(particle);
}

void ParticleEmitter::Burst(int count)
{
    for (int index = 0; index < count; ++index) {
        Emit();
    }
    SetUpdateEnabled(true);
}

void ParticleEmitter::Play()
{
    playing = true;
    SetUpdateEnabled(true);
}

void ParticleEmitter::Stop()
{
    playing = false;
    pending = 0.0f;
}

void ParticleEmitter::Update(float deltaTime)
{
    if (held) {
        return;
    }
    if (playing && emissionRate > 0.0f) {
        pending += emissionRate * deltaTime;
        // The fraction carries over: 30 per second over 0.05 s gives 1.5, so one is emitted and
        // 0.5 waits. At maxParticles the count is still spent, so no backlog builds up.
        while (pending >= 1.0f) {
            pending -= 1.0f;
            Emit();
        }
    }
    for (Particle& particle : particles) {
        particle.age += deltaTime;
        particle.velocity += gravity * deltaTime;
        particle.position += particle.velocity * deltaTime;
        particle.rotation += particle.spin * deltaTime;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& particle) { return particle.age >= particle.life; }),
                    particles.end());
    // An idle emitter costs nothing per frame.
    if (!playing && particles.empty()) {
        SetUpdateEnabled(false);
    }
}

void ParticleEmitter::Draw(const DrawContext& context) const
{
    for (const Particle& particle : particles) {
        const float t = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
        // With endSizeFactor 0.2, a particle halfway through its life is drawn at 0.6 of its start
        // size.
        const float size = particle.size * (1.0f + (endSizeFactor - 1.0f) * t);
        const Color color{startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
                          startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
        DrawContext placed = context;
        placed.toScreen = context.toScreen * Affine::FromTRS(particle.position, particle.rotation, {1.0f, 1.0f});
        // Centred on the origin, so the particle spins about its middle.
        DrawCommand command = placed.Quad({-size * 0.5f, -size * 0.5f}, {size, size});
        command.image = image;
        command.tint = color;
        // One raster size for every particle of the emitter, so shrinking ones share a texture.
        command.pixelSize = context.PixelScale() * startSize.max;
        context.Add(std::move(command));
    }
}

} // namespace Cordelo::Core
