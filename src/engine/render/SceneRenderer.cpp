#include "engine/render/SceneRenderer.h"

#include "engine/GameLoop.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"
#include "engine/render/Drawable.h"
#include "engine/render/Geometry.h"
#include "engine/render/ImageInfo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Cordelo::Core {

// ---- Draw context -------------------------------------------------------------------------

DrawCommand DrawContext::Quad(Vec2 min, Vec2 size) const
{
    // The unit quad's v runs down the image, local y runs up: v = 0 is the rectangle's top edge.
    const Affine local{size.x, 0.0f, 0.0f, -size.y, min.x, min.y + size.y};
    DrawCommand command;
    command.transform = toScreen * local;
    const float width = std::sqrt(command.transform.a * command.transform.a + command.transform.b * command.transform.b);
    const float height = std::sqrt(command.transform.c * command.transform.c + command.transform.d * command.transform.d);
    command.pixelSize = {width, height};
    return command;
}

void DrawContext::Add(DrawCommand command) const
{
    if (!sink) {
        return;
    }
    command.tint.a *= opacity;
    command.tint2.a *= opacity;
    command.textLook.outlineColor.a *= opacity;
    command.textLook.shadowColor.a *= opacity;
    if (command.tint.a <= 0.0f && (command.kind != DrawKind::Gradient || command.tint2.a <= 0.0f)) {
        return;
    }
    // Off the screen costs nothing further (a long map, pieces waiting above the board). Texts
    // may overflow their box, so only their box's distance from the screen is judged, generously.
    const PixelRect bounds = BoundsOfUnitQuad(command.transform);
    const float margin = command.kind == DrawKind::Text ? std::max(bounds.width, bounds.height) : 0.0f;
    const PixelRect visible{-margin, -margin, float(screen.width) + margin * 2.0f, float(screen.height) + margin * 2.0f};
    if (screen.width > 0 && screen.height > 0 && Intersect(bounds, visible).IsEmpty()) {
        return;
    }
    if (clipped) {
        if (command.clipped) {
            command.clip = Intersect(command.clip, clip);
        } else {
            command.clipped = true;
            command.clip = clip;
        }
        if (command.clip.IsEmpty() || Intersect(BoundsOfUnitQuad(command.transform), command.clip).IsEmpty()) {
            return;
        }
    }
    sink->push_back(std::move(command));
}

Vec2 DrawContext::PixelScale() const
{
    return {std::sqrt(toScreen.a * toScreen.a + toScreen.b * toScreen.b),
            std::sqrt(toScreen.c * toScreen.c + toScreen.d * toScreen.d)};
}

// ---- Scene walk ---------------------------------------------------------------------------

namespace {

struct Keyed {
    int layer;
    int drawOrder;
    std::size_t sequence;
    std::size_t command;
};

struct Walker {
    ScreenSize screen;
    std::vector<DrawCommand> commands;
    std::vector<Keyed> keys;
    std::size_t sequence = 0;
    /// Collects what the nodes will likely draw soon (Drawable::DrawAhead) instead of this frame.
    bool ahead = false;

    void Emit(int layer, int drawOrder, const auto& addCommands)
    {
        const std::size_t before = commands.size();
        addCommands();
        for (std::size_t index = before; index < commands.size(); ++index) {
            keys.push_back({layer, drawOrder, sequence++, index});
        }
    }

    void Visit(const Node& node, const Affine& parentToScreen, float parentOpacity, int layer, bool inLayer,
               bool clipped, PixelRect clip, float pixelsPerUnit)
    {
        if (!node.IsActiveSelf() || node.IsDestroyPending()) {
            return;
        }
        DrawContext context;
        context.screen = screen;
        context.opacity = parentOpacity * node.opacity;
        context.clipped = clipped;
        context.clip = clip;
        context.pixelsPerUnit = pixelsPerUnit;
        context.sink = &commands;
        const auto* drawable = dynamic_cast<const Drawable*>(&node);
        Affine layerToScreen;
        int newLayer = 0;
        if (drawable && drawable->BeginsScreenLayer(screen, layerToScreen, newLayer)) {
            context.toScreen = layerToScreen;
            layer = newLayer;
            inLayer = true;
            context.pixelsPerUnit = 1.0f;
            context.clipped = false;
        } else {
            context.toScreen = parentToScreen * node.LocalTransform();
        }
        if (context.opacity <= 0.0f) {
            return;
        }
        // Inside a canvas the tree order alone decides what is in front.
        const int drawOrder = inLayer ? 0 : node.drawOrder;
        Emit(layer, drawOrder, [&] {
            // sprite.visible hides a node's own picture on every kind of node, widgets too.
            if (ahead) {
                if (drawable && node.sprite.visible) {
                    drawable->DrawAhead(context);
                }
            } else if (drawable) {
                if (node.sprite.visible) {
                    drawable->Draw(context);
                }
            } else {
                EmitSprite(node, context);
            }
        });
        PixelRect childClip = context.clip;
        bool childClipped = context.clipped;
        PixelRect ownClip;
        if (drawable && drawable->ClipsChildren(context, ownClip)) {
            childClip = childClipped ? Intersect(childClip, ownClip) : ownClip;
            childClipped = true;
        }
        for (const auto& child : node.Children()) {
            Visit(*child, context.toScreen, context.opacity, layer, inLayer, childClipped, childClip, context.pixelsPerUnit);
        }
    }

    /// Only the pools' idle copies: the first of each, as it would draw under its pool.
    void VisitPools(const Node& node, const Affine& parentToScreen, float pixelsPerUnit)
    {
        if (!node.IsActiveSelf() || node.IsDestroyPending()) {
            return;
        }
        const auto* drawable = dynamic_cast<const Drawable*>(&node);
        Affine toScreen;
        int layer = 0;
        if (drawable && drawable->BeginsScreenLayer(screen, toScreen, layer)) {
            pixelsPerUnit = 1.0f;
        } else {
            toScreen = parentToScreen * node.LocalTransform();
        }
        if (dynamic_cast<const ObjectPool*>(&node)) {
            for (const auto& child : node.Children()) {
                if (child->IsActiveSelf() || !dynamic_cast<const PooledObject*>(child.get())) {
                    continue;
                }
                if (!dynamic_cast<const Drawable*>(child.get())) {
                    DrawContext context;
                    context.screen = screen;
                    context.toScreen = toScreen * child->LocalTransform();
                    context.pixelsPerUnit = pixelsPerUnit;
                    context.sink = &commands;
                    EmitSprite(*child, context);
                }
                break;
            }
        }
        for (const auto& child : node.Children()) {
            VisitPools(*child, toScreen, pixelsPerUnit);
        }
    }

    /// The look of a piece's named animations, drawn from the trigger it last fired and how long
    /// ago: a pulse while it is the suggested match, a squash as it lands, a pop as it goes, a lift
    /// while it is held.
    /// Only the picture moves; the node keeps its place and size.
    static Vec2 AnimationScale(const Node& node)
    {
        const std::string& trigger = node.LastTrigger();
        if (trigger.empty()) {
            return {1.0f, 1.0f};
        }
        const GameLoop* loop = GameLoop::Current();
        const double since = loop ? loop->Time() - node.LastTriggerTime() : 0.0;
        constexpr double Pi = std::numbers::pi;
        if (trigger == "SuggestedMatch") {
            const float pulse = 1.0f + 0.09f * float(std::sin(2.0 * Pi * since / 0.9));
            return {pulse, pulse};
        }
        if (trigger == "Falling" && since < 0.18) {
            const float squash = float(std::sin(Pi * since / 0.18));
            return {1.0f + 0.10f * squash, 1.0f - 0.12f * squash};
        }
        if (trigger == "Kill" && since < 0.2) {
            const float pop = 1.0f + 0.2f * float(std::sin(Pi * since / 0.2));
            return {pop, pop};
        }
        // Lifted while the finger holds it ("Unpressed" drops it); a press the game never answers
        // (the level ended under the finger) lets go by itself.
        if (trigger == "Pressed" && since < 10.0) {
            const float lift = 1.0f + 0.1f * float(std::min(since / 0.08, 1.0));
            return {lift, lift};
        }
        // Tapped and waiting for a neighbour: lifted, and breathing so the eye finds it.
        if (trigger == "Selected") {
            const float lift = 1.0f + 0.1f * float(std::min(since / 0.08, 1.0));
            const float breath = 0.04f * float(std::sin(2.0 * Pi * since / 0.7));
            return {lift + breath, lift + breath};
        }
        return {1.0f, 1.0f};
    }

    /// A warm glow that swells and fades behind each piece of the shown hint, so the move stands
    /// out from across the board and not only by its bob.
    static void EmitHintGlow(const Node& node, const DrawContext& context, Vec2 pieceSize)
    {
        if (node.LastTrigger() != "SuggestedMatch") {
            return;
        }
        const GameLoop* loop = GameLoop::Current();
        const double since = loop ? loop->Time() - node.LastTriggerTime() : 0.0;
        constexpr double Pi = std::numbers::pi;
        const float wave = 0.5f + 0.5f * float(std::sin(2.0 * Pi * since / 0.9));
        const Vec2 size{pieceSize.x * (1.45f + 0.15f * wave), pieceSize.y * (1.45f + 0.15f * wave)};
        const Vec2 pivot = node.sprite.pivot;
        const Vec2 centre{(0.5f - pivot.x) * pieceSize.x, (0.5f - pivot.y) * pieceSize.y};
        DrawCommand glow = context.Quad({centre.x - 0.5f * size.x, centre.y - 0.5f * size.y}, size);
        glow.image = "Fx/Particle";
        glow.tint = Color::FromHex(0xFFE680, 0.45f + 0.4f * wave);
        glow.drawOrder = node.drawOrder;
        context.Add(std::move(glow));
    }

    static void EmitSprite(const Node& node, const DrawContext& context)
    {
        const Sprite& sprite = node.sprite;
        if (!sprite.visible || sprite.image.empty()) {
            return;
        }
        Vec2 size = sprite.size;
        if (size.x <= 0.0f || size.y <= 0.0f) {
            const auto natural = ImageNaturalSize(sprite.image);
            if (!natural) {
                return;
            }
            size = *natural / context.pixelsPerUnit;
        }
        const Vec2 pose = AnimationScale(node);
        size = {size.x * pose.x, size.y * pose.y};
        EmitHintGlow(node, context, size);
        const Vec2 min{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};
        DrawCommand command = context.Quad(min, size);
        command.image = sprite.image;
        command.tint = sprite.tint;
        command.drawOrder = node.drawOrder;
        context.Add(std::move(command));
    }
};

// Every root's commands, in the order the walk meets them; `ahead` asks for what the nodes will
// likely draw next instead of what they draw now.
Walker WalkRoots(const std::vector<const Node*>& roots, const Camera& camera, ScreenSize screen, bool ahead)
{
    Walker walker;
    walker.screen = screen;
    walker.ahead = ahead;
    const Affine worldToScreen = camera.WorldToScreen(screen);
    for (const Node* root : roots) {
        if (root) {
            walker.Visit(*root, worldToScreen, 1.0f, 0, false, false, {}, 100.0f);
        }
    }
    return walker;
}

} // namespace

void SceneRenderer::Collect(const std::vector<const Node*>& roots, const Camera& camera, ScreenSize screen,
                            std::vector<DrawCommand>& commands)
{
    Walker walker = WalkRoots(roots, camera, screen, false);
    std::stable_sort(walker.keys.begin(), walker.keys.end(), [](const Keyed& first, const Keyed& second) {
        if (first.layer != second.layer) {
            return first.layer < second.layer;
        }
        if (first.drawOrder != second.drawOrder) {
            return first.drawOrder < second.drawOrder;
        }
        return first.sequence < second.sequence;
    });
    commands.clear();
    commands.reserve(walker.keys.size());
    for (const Keyed& key : walker.keys) {
        commands.push_back(std::move(walker.commands[key.command]));
    }
}

void SceneRenderer::CollectAhead(const std::vector<const Node*>& roots, const Camera& camera, ScreenSize screen,
                                 std::vector<DrawCommand>& commands)
{
    commands = WalkRoots(roots, camera, screen, true).commands;
}

void SceneRenderer::CollectIdlePooled(const std::vector<const Node*>& roots, const Camera& camera, ScreenSize screen,
                                      std::vector<DrawCommand>& commands)
{
    Walker walker;
    walker.screen = screen;
    const Affine worldToScreen = camera.WorldToScreen(screen);
    for (const Node* root : roots) {
        if (root) {
            walker.VisitPools(*root, worldToScreen, 100.0f);
        }
    }
    commands = std::move(walker.commands);
}

void SceneRenderer::DrawFrame(GameLoop& loop, RenderDevice& device, ScreenSize screen)
{
    // Kept between frames so a steady scene does not allocate.
    static std::vector<DrawCommand> commands;
    const Camera& camera = Camera::Main();
    Collect({&loop.SceneRoot(), &loop.PersistentRoot()}, camera, screen, commands);
    device.BeginFrame(camera.background);
    for (const DrawCommand& command : commands) {
        device.Draw(command);
    }
    device.EndFrame();
}

void SceneRenderer::DrawFrame(GameLoop& loop)
{
    DrawFrame(loop, Platform::Renderer(), Platform::Window().Size());
}

} // namespace Cordelo::Core
