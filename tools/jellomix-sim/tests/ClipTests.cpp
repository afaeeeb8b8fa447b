// Trick clips rendered from recorded games: the clip a recording asks for, the cell tokens a clip
// can show, the frames of a real recorded combo (its swap, its bursts leaving empty cells), and the
// faults of a recording that cannot give a clip, above all one the game no longer plays as recorded.

#include "Clip.h"

#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Cordelo::Tools {
namespace {

using nlohmann::json;

// Checks the clip code through its results: the token a board cell becomes, the frames rendered
// from a recorded game, and the one-line fault given instead. Recordings are parsed from disk into
// JSON, changed in memory where a case needs it, and passed to RenderClip or ReadClipRequest,
// which report failure by their result and an error string. The rendering tests reset the platform
// to headless before they play anything. Frame boards are split into rows of tokens, so a test can
// look up the cells that a frame's swap or burst names.
json ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    // A file that cannot be opened adds no text, and json::parse throws on empty input, so a wrong
    // path fails the test here.
    text << file.rdbuf();
    return json::parse(text.str());
}

json ReadFixture(const std::string& name) { return ReadFile(std::string(JELLOMIX_TEST_FIXTURES) + "/replays/" + name); }

// Splits each row of a frame's board at whitespace, so column padding does not matter. The result
// is indexed [y][x], while the cells of a swap or burst are stored as [x, y].
std::vector<std::vector<std::string>> Cells(const json& frame)
{
    std::vector<std::vector<std::string>> rows;
    for (const json& row : frame["board"]) {
        std::istringstream cells(row.get<std::string>());
        rows.emplace_back();
        for (std::string token; cells >> token;) {
            rows.back().push_back(token);
        }
    }
    return rows;
}

TEST(ClipToken, ShowsCandiesAndSpecialsAndLeavesEverythingElseEmpty)
{
    // Marks that belong to the candy stay, those after it go: "R-:i" gives "R-" and "P+5" gives
    // "P". Two signs change: the board's "*" becomes "CB", and "Y@" becomes "Y*".
    const struct {
        const char* board;
        const char* clip;
    } cases[] = {
        {"R", "R"},   {"B-", "B-"}, {"G|", "G|"}, {"Y@", "Y*"}, {"*", "CB"},   {"O:h", "O"}, {"P+5", "P"},
        {"R-:i", "R-"}, {".", "."}, {"#", "."},   {"m3", "."},  {"ch", "."},   {"fc", "."},  {"?", "."},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(ClipToken(entry.board), entry.clip) << entry.board;
    }
}

TEST(RenderClip, ARecordedComboGivesItsSwapAndItsBursts)
{
    Core::Platform::ResetToHeadless();
    // The recording behind a shipped clip; its first combo is a special candy swapped with another.
    const json game = ReadFile(std::string(JELLOMIX_CLIP_RECORDINGS) + "/StripeMeetsWrap.json");
    std::string error;
    // The empty request names no move, so RenderClip looks for the combo itself.
    const auto clip = RenderClip("StripeMeetsWrap.json", game, {}, error);
    ASSERT_TRUE(clip) << error;
    const json& frames = (*clip)["frames"];
    ASSERT_GE(frames.size(), 4u);
    ASSERT_TRUE(frames[1].contains("swap"));
    const auto start = Cells(frames[0]);
    for (const json& cell : frames[1]["swap"]) {
        const std::string& token = start[cell[1].get<std::size_t>()][cell[0].get<std::size_t>()];
        // A plain candy's token is one character, as "R"; a special one's is two, as "B-" or "Y*".
        EXPECT_TRUE(token.size() == 2 || token == "CB") << "a special candy, not " << token;
    }
    int bursts = 0;
    // Starts at 1 because each burst is compared with the frame before it.
    for (std::size_t index = 1; index < frames.size(); ++index) {
        if (!frames[index].contains("burst")) {
            continue;
        }
        ++bursts;
        const auto before = Cells(frames[index - 1]);
        const auto after = Cells(frames[index]);
        for (const json& cell : frames[index]["burst"]) {
            const std::size_t x = cell[0].get<std::size_t>();
            const std::size_t y = cell[1].get<std::size_t>();
            EXPECT_NE(before[y][x], ".") << "frame " << index << " bursts a candy there";
            EXPECT_EQ(after[y][x], ".") << "frame " << index << " leaves the cell empty";
        }
    }
    // Without this, a clip that has no burst at all would pass the loop unchecked.
    EXPECT_GE(bursts, 1);
    EXPECT_FALSE(frames.back().contains("burst")) << "it ends on the settled board";
    EXPECT_GE((*clip)["seconds"].get<double>(), 12.0);
}

TEST(RenderClip, ARecordingThatCannotGiveAClipSaysWhy)
{
    Core::Platform::ResetToHeadless();
    json changed = ReadFixture("level2-random.json");
    // The game itself stays playable; only the stored hash of move 3 can no longer match. The
    // request for move 10 makes the replay pass through it.
    changed["moves"][3]["hash"] = "0000000000000000";
    ClipRequest late;
    late.move = 10;
    ClipRequest beyond;
    beyond.move = 999;
    const struct {
        const char* name;
        json game;
        ClipRequest request;
        const char* fault;
    } cases[] = {
        {"no combo", ReadFixture("level1-greedy.json"), {}, "no move of this game is a special-candy combo"},
        {"past the end", ReadFixture("level2-random.json"), beyond, "moves[999]: the game has"},
        {"played differently now", changed, late, "moves[3]: the board differs from the recording"},
    };
    for (const auto& entry : cases) {
        std::string error;
        EXPECT_FALSE(RenderClip("game.json", entry.game, entry.request, error)) << entry.name;
        // Only a part is searched for, so the text after "the game has" is free to vary.
        EXPECT_NE(error.find(entry.fault), std::string::npos) << entry.name << ": " << error;
        // rfind from position 0 can match only at the start, so 0 means the fault begins with the
        // file name.
        EXPECT_EQ(error.rfind("game.json: ", 0), 0u) << entry.name << " names the file";
    }
}


TEST(ReadClipRequest, ReadsTheMoveAndCaptionAndNamesAMalformedField)
{
    ClipRequest request;
    std::string error;
    ASSERT_TRUE(ReadClipRequest("game.json", json::parse(R"({"clip": {"move": 3, "caption": {"key": "Clip.A", "text": "A"}}})"), request,
                                error))
        << error;
    EXPECT_EQ(request.move, 3);
    EXPECT_EQ(request.captionKey, "Clip.A");
    EXPECT_EQ(request.captionText, "A");
    ClipRequest untouched;
    EXPECT_TRUE(ReadClipRequest("game.json", json::parse(R"({"moves": []})"), untouched, error)) << "a recording without a clip";
    // A recording without a "clip" object is no fault: the read succeeds and the move stays unset,
    // which leaves the choice to RenderClip.
    EXPECT_FALSE(untouched.move);

    // These faults are compared whole, so a change of wording must be made here too. The numbers
    // -1 and 100001 lie just outside the accepted range of 0 to 100000.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"clip": 3})", "game.json: clip: expected an object, got an integer"},
        {R"({"clip": {"move": "3"}})", "game.json: clip.move: expected an integer, got a string"},
        {R"({"clip": {"move": -1}})", "game.json: clip.move: expected a move number from 0 to 100000, got -1"},
        {R"({"clip": {"move": 100001}})", "game.json: clip.move: expected a move number from 0 to 100000, got 100001"},
        {R"({"clip": {"caption": "Swap!"}})", "game.json: clip.caption: expected an object, got a string"},
        {R"({"clip": {"caption": {"key": "Clip.A"}}})", "game.json: clip.caption: missing \"text\""},
        {R"({"clip": {"caption": {"key": 1, "text": "A"}}})", "game.json: clip.caption.key: expected a string, got an integer"},
    };
    for (const auto& entry : cases) {
        ClipRequest broken;
        std::string fault;
        EXPECT_FALSE(ReadClipRequest("game.json", json::parse(entry.text), broken, fault)) << entry.text;
        EXPECT_EQ(fault, entry.error);
    }
}

} // namespace
} // namespace Cordelo::Tools
