// A window's frame: an exception thrown inside it is logged and ends only that frame.

#include "engine/PlatformLoop.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Cordelo::Core {
namespace {

// Throws on its first update only and clears the flag before throwing, so the second frame through
// the same node can succeed.
class ThrowingNode final : public Node {
public:
    ThrowingNode() : Node("Thrower") { SetUpdateEnabled(true); }
    void Update(float) override
    {
        // Counted before the throw, so the failed frame counts too and two frames give 2.
        ++updates;
        if (throwNext) {
            throwNext = false;
            throw std::runtime_error("the tile pool ran dry");
        }
    }
    bool throwNext = true;
    int updates = 0;
};

TEST(StepFrame, AFrameThatThrowsIsLoggedAndTheNextFrameRuns)
{
    GameLoop loop;
    auto& node = loop.SceneRoot().CreateChild<ThrowingNode>();
    ScopedLogCapture log;
    // The result tells whether the frame ran through. The given name leads the logged line,
    // followed by the exception's own text.
    EXPECT_FALSE(StepFrame(loop, 1.0 / 60.0, "Desktop"));
    EXPECT_TRUE(log.Contains("Desktop: a frame failed: the tile pool ran dry"));
    EXPECT_TRUE(StepFrame(loop, 1.0 / 60.0, "Desktop"));
    EXPECT_EQ(node.updates, 2);
}

} // namespace
} // namespace Cordelo::Core
