#pragma once
// Scene changes: a full-screen colour fade that covers the screen, loads the next scene while
// covered and uncovers it again.
//
//   Transition::LoadLevel("GameScene", 1.0, Color::Black());
//   // or, from a button: sceneTransition.scene = "LevelScene"; sceneTransition.PerformTransition();

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "presentation/NodeRef.h"

#include <string>

namespace Cordelo::Core {

/// The canvas of a running fade, drawn over everything; it survives the scene load it hides.
class TransitionCanvas final : public Ui::Canvas, public Trackable {
public:
    /// In front of every other canvas.
    static constexpr int SortingOrder = 1'000'000;
    TransitionCanvas();
};

/// One fade. Lives under the transition canvas.
class Transition final : public Node, public Trackable {
public:
    /// Creates the transition canvas (under the persistent root) and becomes its last child.
    Transition();

    /// The transition canvas now in use (empty when no fade runs).
    static WeakRef<TransitionCanvas> canvasObject;

    /// Fades to `fadeColor` over half of `duration`, loads the scene named `level`, fades back.
    static void LoadLevel(const std::string& level, double duration, Color fadeColor);
    /// Starts RunFade on this transition.
    void StartFade(const std::string& level, double duration, Color fadeColor);
    /// The routine of one fade.
    Routine RunFade(std::string level, double duration, Color fadeColor);

    /// The full-screen overlay of this fade; its opacity is the fade's rendered alpha.
    Ui::Image* m_overlay = nullptr;
};

/// The settings of a scene change, placed on buttons and scene objects.
class SceneTransition {
public:
    std::string scene = "<Insert scene name>";
    double duration = 1.0;
    Color color = Color::Black();

    /// Transition::LoadLevel(scene, duration, color).
    void PerformTransition() const;
};

} // namespace Cordelo::Core
