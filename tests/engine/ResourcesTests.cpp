/*
 * Exercises resource lookup, loading, listing and overlays against a small folder tree built on
 * disk for each test. The fixture points the process-wide resource root at that tree, and puts the
 * old root back and drops overlays afterwards, so one test's state does not leak into the next.
 * Resource names are relative to the root and may omit the extension; names that would climb out
 * are refused and logged. Log captures are opened just before the calls they judge, because they
 * count lines as well as read them.
 */
#include "engine/Log.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace Cordelo::Core;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before SetRoot below replaces it, since TearDown restores this value.
        previousRoot = Resources::Root();
        // The random suffix keeps test processes running at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("jellomix-resources-" + std::to_string(std::random_device{}()));
        // The root sits one level down, so a file can lie outside it and still be inside the
        // folder that TearDown deletes.
        root = folder / "resources";
        Write("Levels/1.json", "{\"level\": 1}");
        Write("Levels/2.txt", "two");
        Write("Levels/Extra/3.csv", "a,b");
        Write("Levels/Extra/notes", "no extension");
        Write("Levels/picture.png", "PNG");
        Write("Levels/.hidden.json", "{}");
        Write("Levels/.git/config", "x");
        Write("Both.json", "json wins");
        Write("Both.txt", "txt loses");
        // The length is passed explicitly because the first byte is zero; built from the literal
        // alone, the string would be empty.
        Write("exact.bin", std::string("\x00\x01\xff", 3));
        Write("game_configuration.json", "{}");
        // Outside the root: must never be reachable.
        std::ofstream(folder / "secret.txt") << "secret";
        Resources::SetRoot(root);
    }
    void TearDown() override
    {
        Resources::ClearOverlays();
        Resources::SetRoot(previousRoot);
        // With an error code, remove_all reports a failed deletion here instead of throwing out of
        // the teardown.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    void Write(const std::string& relative, const std::string& text)
    {
        const fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given on every platform. The temporary stream closes at
        // the end of the statement, so the file is complete when Write returns.
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path previousRoot;
    fs::path folder;
    fs::path root;
};

} // namespace

TEST_F(ResourcesTest, ResolvesExactFilesThenExtensionsInOrder)
{
    EXPECT_EQ(Resources::Resolve("Levels/1"), root / "Levels/1.json");
    EXPECT_EQ(Resources::Resolve("Levels/picture"), root / "Levels/picture.png");
    EXPECT_EQ(Resources::Resolve("exact.bin"), root / "exact.bin");
    EXPECT_EQ(Resources::Resolve("Levels/Extra/notes"), root / "Levels/Extra/notes");
    EXPECT_EQ(Resources::Resolve("Both"), root / "Both.json");
    EXPECT_EQ(Resources::LoadText("Both"), "json wins");
    EXPECT_FALSE(Resources::Resolve("Levels")); // a folder is not a resource
    EXPECT_TRUE(Resources::Exists("Levels/2"));
    EXPECT_FALSE(Resources::Exists("Levels/99"));
}

TEST_F(ResourcesTest, LoadsTextAndBytes)
{
    EXPECT_EQ(Resources::LoadText("Levels/1"), "{\"level\": 1}");
    const auto bytes = Resources::LoadBytes("exact.bin");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xff}));
}

TEST_F(ResourcesTest, MissingResourceLogsOneClearLine)
{
    ScopedLogCapture capture;
    EXPECT_FALSE(Resources::LoadText("Levels/99"));
    EXPECT_FALSE(Resources::LoadBytes("Levels/99"));
    // One line for each of the two failed loads: a miss is reported per call, not once per name.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "Resources: missing resource \"Levels/99\"");
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot)
{
    // Left without its extension on purpose: a lookup that tried extensions on it would find
    // secret.txt.
    const std::string absolute = (folder / "secret").string();
    for (const std::string& path : {std::string("../secret"), std::string("../secret.txt"),
                                    std::string("Levels/../../secret"), std::string("Levels/.."),
                                    std::string(".."), std::string("..\\secret"), absolute,
                                    std::string("/etc/passwd"), std::string("a/b/../../../secret")}) {
        // A fresh capture per path, so the count below belongs to this path's first load alone.
        ScopedLogCapture capture;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_EQ(capture.Lines().size(), 1u) << path; // logged once, not once per attempt
        EXPECT_TRUE(capture.Contains("refused")) << path;
        EXPECT_FALSE(Resources::LoadBytes(path)) << path;
        EXPECT_FALSE(Resources::Resolve(path)) << path;
        EXPECT_FALSE(Resources::Exists(path)) << path;
    }
    ScopedLogCapture capture;
    EXPECT_TRUE(Resources::ListText("..").empty());
    EXPECT_TRUE(Resources::ListText("Levels/../..").empty());
    EXPECT_TRUE(capture.Contains("refused"));
    // Dots inside a name are not a climb.
    Write("Levels/a..b.txt", "fine");
    EXPECT_EQ(Resources::LoadText("Levels/a..b"), "fine");
}

TEST_F(ResourcesTest, ListTextIsRecursiveSortedAndTextOnly)
{
    // Names come back without extensions. The picture, the hidden file and the contents of the
    // hidden folder are left out, while a file with no extension counts as text. Digits sort
    // before letters, which puts Levels/2 ahead of Levels/Extra/3.
    EXPECT_EQ(Resources::ListText("Levels"),
              (std::vector<std::string>{"Levels/1", "Levels/2", "Levels/Extra/3", "Levels/Extra/notes"}));
    EXPECT_EQ(Resources::ListText("Levels/"), Resources::ListText("Levels"));
    EXPECT_EQ(Resources::ListText("Levels/Extra"),
              (std::vector<std::string>{"Levels/Extra/3", "Levels/Extra/notes"}));
    EXPECT_TRUE(Resources::ListText("Nowhere").empty());
    const auto all = Resources::ListText("");
    EXPECT_EQ(all.front(), "Both"); // once, although two files back it
    EXPECT_EQ(std::count(all.begin(), all.end(), "Both"), 1);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(ResourcesTest, ListNamesTakesTheFolderItselfByExtensionOnce)
{
    Write("Sounds/pop.ogg", "o");
    Write("Sounds/pop.wav", "w");
    Write("Sounds/click.wav", "w");
    Write("Sounds/readme.txt", "not a sound");
    Write("Sounds/.swap.ogg", "hidden");
    Write("Sounds/Old/gone.ogg", "below the folder");
    // The two pop files give one name, and the result is sorted whatever order the extensions were
    // passed in.
    EXPECT_EQ(Resources::ListNames("Sounds", {".ogg", ".wav"}), (std::vector<std::string>{"click", "pop"}));
    ScopedLogCapture capture;
    EXPECT_TRUE(Resources::ListNames("../Sounds", {".ogg"}).empty());
    EXPECT_TRUE(capture.Contains("refused"));
    EXPECT_TRUE(Resources::ListNames("Nowhere", {".ogg"}).empty());
}

TEST_F(ResourcesTest, OverlaysTakeThePlaceOfFiles)
{
    Resources::SetOverlay("Levels/1", "overlaid");
    Resources::SetOverlay("Levels/50", "new level");
    // Shares the leading characters of Levels but not the folder, so a listing that compared bare
    // prefixes would wrongly include it.
    Resources::SetOverlay("Levelsmore/7", "not under Levels");
    EXPECT_EQ(Resources::LoadText("Levels/1"), "overlaid");
    EXPECT_EQ(Resources::LoadText("Levels/50"), "new level");
    EXPECT_TRUE(Resources::Exists("Levels/50"));
    const auto bytes = Resources::LoadBytes("Levels/50");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new level");
    // Levels/1 has both a file and an overlay yet is listed once, and the overlay-only Levels/50
    // is sorted in among the files.
    EXPECT_EQ(Resources::ListText("Levels"), (std::vector<std::string>{"Levels/1", "Levels/2", "Levels/50",
                                                                       "Levels/Extra/3", "Levels/Extra/notes"}));
    Resources::ClearOverlays();
    EXPECT_EQ(Resources::LoadText("Levels/1"), "{\"level\": 1}");
    EXPECT_FALSE(Resources::Exists("Levels/50"));
}
