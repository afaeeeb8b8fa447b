#pragma once
// A board under test: a game loop with virtual time, headless devices, a recording host and a
// board built from the text notation.
//
//   BuildBoard(R"(
//       R R G R
//       B B R B
//   )");
//   EXPECT_EQ(BoardText(), ...);

#include "board/BoardNotation.h"
#include "board/GameBoard.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Game::Common::Testing {

/// The scene side of the board, recording what the board asked of it.
class RecordingHost : public IGameBoardHost {
public:
    void CheckEndGame() override { ++endGameChecks; }
    void ShowComplimentText(UI::ComplimentType type) override { compliments.push_back(type); }
    void OpenPopup(std::string_view path) override { popups.emplace_back(path); }
    void OpenWinPopup() override { ++winPopups; }
    int endGameChecks = 0;
    int winPopups = 0;
    std::vector<std::string> popups;
    std::vector<UI::ComplimentType> compliments;
};

/// The HUD side, recording the last values shown.
class RecordingUi : public IGameUi {
public:
    void SetLimit(int value, bool isTime) override
    {
        limit = value;
        limitIsTime = isTime;
    }
    void SetScore(int value) override { score = value; }
    void UpdateGoals(const GameState&) override { ++goalRefreshes; }
    int limit = -1;
    bool limitIsTime = false;
    int score = -1;
    int goalRefreshes = 0;
};

/// Scores that tell the cases apart: each match shape has its own value.
inline GameConfiguration TestConfiguration()
{
    GameConfiguration configuration;
    configuration.defaultTileScore = 10;
    configuration.specialTileScore = 60;
    configuration.match3TileScore = 30;
    configuration.match4TileScore = 40;
    configuration.matchLTileScore = 50;
    configuration.matchTTileScore = 55;
    configuration.match5TileScore = 70;
    configuration.defaultZoomLevel = 1.0f;
    configuration.numExtraMoves = 5;
    return configuration;
}

/// Removes the indentation of a raw-string board.
inline std::string Trimmed(std::string_view text)
{
    std::istringstream lines{std::string(text)};
    std::string line;
    std::string out;
    while (std::getline(lines, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            continue;
        }
        const auto last = line.find_last_not_of(" \t");
        // Collapse runs of spaces so expectations need not match the printer's padding.
        std::istringstream words(line.substr(first, last - first + 1));
        std::string word;
        std::string row;
        while (words >> word) {
            row += (row.empty() ? "" : " ") + word;
        }
        out += row + "\n";
    }
    return out;
}

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Core::Platform::ResetToHeadless();
        Core::Random::SetSeed(20261222);
        board = &loop.SceneRoot().CreateChild<GameBoard>();
        board->SetHost(&host);
        board->SetGameUi(&ui);
        board->SetGameConfiguration(TestConfiguration());
        board->InitializeObjectPools();
    }

    /// Builds the board from text; the level gets `moves` moves and the given colours at equal
    /// weights (all six by default).
    void BuildBoard(std::string_view text, int moves = 20, std::string_view colors = "BGOPRY")
    {
        ParsedBoard parsed = ParseBoard(text);
        ASSERT_TRUE(parsed) << parsed.error;
        Level level = std::move(*parsed.level);
        level.id = 1;
        level.limitType = LimitType::Moves;
        level.limit = moves;
        for (char letter : colors) {
            const auto index = std::string_view("BGOPRY").find(letter);
            level.availableCandies.push_back({static_cast<CandyColor>(index), 1.0 / static_cast<double>(colors.size())});
        }
        ASSERT_TRUE(board->BuildLevel(std::move(level)));
        Audio().ClearLog();
    }

    /// The board in notation, single-spaced.
    std::string BoardText() const { return Trimmed(PrintBoard(*board)); }

    Core::HeadlessAudio& Audio() { return static_cast<Core::HeadlessAudio&>(Core::Platform::Audio()); }

    /// Names of the sounds played since the last clear.
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> names;
        for (const auto& played : Audio().Log()) {
            names.push_back(played.name);
        }
        return names;
    }

    int CountSound(std::string_view name)
    {
        int count = 0;
        for (const auto& played : Audio().Log()) {
            count += played.name == name ? 1 : 0;
        }
        return count;
    }

    Tile* At(int x, int y) const { return board->GetTile(x, y); }

    /// Runs the loop until nothing is pending (movements, waits) or the limit passes.
    void Settle(double limitSeconds = 60.0) { loop.RunUntilIdle(limitSeconds); }

    Core::GameLoop loop;
    RecordingHost host;
    RecordingUi ui;
    GameBoard* board = nullptr;
};

} // namespace Cordelo::Game::Common::Testing
