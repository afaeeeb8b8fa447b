#include "engine/GameLoop.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

/// The world transform as the product of every local transform up to the root, worked out anew.
Affine ProductUpToRoot(const Node& node)
{
    Affine transform = node.LocalTransform();
    for (const Node* above = node.Parent(); above; above = above->Parent()) {
        transform = above->LocalTransform() * transform;
    }
    return transform;
}

bool SameBits(const Affine& left, const Affine& right)
{
    return std::memcmp(&left, &right, sizeof(Affine)) == 0;
}

/// A small tree: root > board > (column > piece, shelf).
struct Tree {
    GameLoop loop;
    Node& board = loop.SceneRoot().CreateChild<Node>("Board");
    Node& column = board.CreateChild<Node>("Column");
    Node& piece = column.CreateChild<Node>("Piece");
    Node& shelf = board.CreateChild<Node>("Shelf");

    std::vector<Node*> Nodes() { return {&loop.SceneRoot(), &board, &column, &piece, &shelf}; }
};

} // namespace

// The world transform is kept between asks; after every change, asked of any node in any order,
// it must be bit for bit the product worked out anew.
TEST(NodeWorldTransform, KeptTransformFollowsEveryChangeAboveBitForBit)
{
    struct Step {
        std::string what;
        std::function<void(Tree&)> change;
        /// Nodes asked right after the change, before every node is checked (order matters: an
        /// ask from one branch must not hide a change from another).
        std::vector<std::string> askFirst;
    };
    const std::vector<Step> steps = {
        {"nothing changed", [](Tree&) {}, {}},
        {"the board moves, asked from the shelf first", [](Tree& t) { t.board.localPosition = {30, -12.5f}; }, {"Shelf"}},
        {"the column turns", [](Tree& t) { t.column.localRotation = 33.0f; }, {"Piece"}},
        {"the root scales, asked from the piece first", [](Tree& t) { t.loop.SceneRoot().localScale = {0.5f, 2.0f}; }, {"Piece", "Shelf"}},
        {"the column turns to -0 (a sign only the bits show)", [](Tree& t) { t.column.localRotation = -0.0f; }, {}},
        {"the column turns back to +0", [](Tree& t) { t.column.localRotation = 0.0f; }, {"Piece"}},
        {"the piece moves to a new parent", [](Tree& t) { t.piece.SetParent(t.shelf); }, {}},
        {"the shelf moves under the new piece", [](Tree& t) { t.shelf.localPosition = {-4, 7}; }, {"Piece"}},
        {"the board moves and comes back before any ask", [](Tree& t) {
             const Vec2 before = t.board.localPosition;
             t.board.localPosition = {1, 1};
             t.board.localPosition = before;
         }, {}},
        {"the piece is set by world position", [](Tree& t) { t.piece.SetWorldPosition({100.25f, -3.5f}); }, {}},
        {"the shelf's scale goes to zero", [](Tree& t) { t.shelf.localScale = {0.0f, 0.0f}; }, {"Piece"}},
        {"the shelf's scale is not a number", [](Tree& t) { t.shelf.localScale = {std::numeric_limits<float>::quiet_NaN(), 1.0f}; }, {}},
        {"the shelf's scale comes back", [](Tree& t) { t.shelf.localScale = {1.5f, 1.5f}; }, {"Shelf"}},
    };

    Tree tree;
    for (const Step& step : steps) {
        step.change(tree);
        for (const std::string& name : step.askFirst) {
            tree.loop.SceneRoot().Find(name)->WorldTransform();
        }
        for (const Node* node : tree.Nodes()) {
            EXPECT_TRUE(SameBits(node->WorldTransform(), ProductUpToRoot(*node))) << step.what << ": " << node->name;
            // Asked twice: the kept answer is the fresh one.
            EXPECT_TRUE(SameBits(node->WorldTransform(), ProductUpToRoot(*node))) << step.what << ": " << node->name;
        }
    }
}

// A node made where a destroyed one was starts from its own transform, not the one kept there.
TEST(NodeWorldTransform, ANewNodeInTheSameMemoryIsNotTakenForTheOld)
{
    GameLoop loop;
    Node& root = loop.SceneRoot();
    for (int round = 0; round < 8; ++round) {
        auto parent = std::make_unique<Node>("Parent");
        parent->localPosition = {float(round * 10), 0};
        parent->localRotation = float(round * 15);
        Node& child = parent->CreateChild<Node>("Child");
        child.localPosition = {1, 2};
        root.AddChild(std::move(parent));
        Node* added = root.Children().back().get();
        EXPECT_TRUE(SameBits(child.WorldTransform(), ProductUpToRoot(child))) << "round " << round;
        EXPECT_EQ(child.WorldPosition(), ProductUpToRoot(*added).Apply(child.localPosition)) << "round " << round;
        root.DetachChild(*added).reset();
    }
}
