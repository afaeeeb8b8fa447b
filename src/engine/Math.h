/*
 * Plain float arithmetic for 2D points, colours and transforms, with no shared state. A transform
 * built by FromTRS places points through Apply, a product chains a child's transform under its
 * parent's, and Inverse maps points back. Vec2 and Color compare exactly, without a tolerance.
 */
#pragma once
// Small value types shared by nodes, tweens and the renderer.

#include <cmath>
#include <numbers>

namespace Cordelo::Core {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { x += other.x; y += other.y; return *this; }
    constexpr Vec2& operator-=(Vec2 other) { x -= other.x; y -= other.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // The share t is not clamped, so values outside 0..1 run past the ends: from 0 to 10, t = 1.5
    // gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
};

/// Linear RGBA in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB (alpha 1).
    static constexpr Color FromHex(unsigned rgb, float alpha = 1.0f)
    {
        // Bits above the low 24 are masked away. For example, 0xFF8000 gives r = 1, g = 128 / 255
        // (about 0.502) and b = 0.
        return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
    }
};

/// A 2D affine transform: [a c tx; b d ty].
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine FromTRS(Vec2 translation, float rotationDegrees, Vec2 scale)
    {
        const float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Scale applies first, then rotation, then translation: with scale (2, 1), 90 degrees and
        // translation (10, 0), the point (1, 0) goes to (2, 0), (0, 2) and finally (10, 2).
        return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, translation.x, translation.y};
    }
    constexpr Affine operator*(const Affine& o) const
    {
        // The right-hand transform acts first, so (parent * child).Apply(p) matches
        // parent.Apply(child.Apply(p)) up to rounding; swapping the operands changes the result.
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine Inverse() const
    {
        const float det = a * d - b * c;
        // A zero scale on either axis flattens the plane, which cannot be undone; the identity is
        // returned instead of dividing by zero.
        if (det == 0.0f) {
            return {};
        }
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

} // namespace Cordelo::Core
