/*
 * Exercises the process-wide log through its outputs: a file, stderr, a sink callback and scoped
 * captures. The log's settings are static and so shared by the whole process, which is why the
 * fixture puts them back after each test. The tests log a few lines, change one setting between
 * them, and compare what arrived.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

using namespace Cordelo::Core;
namespace fs = std::filesystem;

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("jellomix-log-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        // The log lets go of its file before the folder is removed, because some platforms refuse
        // to delete an open file.
        Log::SetFile("");
        Log::SetSink(nullptr);
        Log::SetMinimumLevel(LogLevel::Info);
        Log::SetStderrEnabled(true);
        // The error_code overload reports a failed cleanup here instead of throwing out of
        // TearDown.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    static std::string Read(const fs::path& file)
    {
        std::ifstream stream(file);
        std::stringstream text;
        text << stream.rdbuf();
        return text.str();
    }
    fs::path folder;
};

} // namespace

TEST_F(LogTest, FileGetsFormattedLinesAndAppends)
{
    const fs::path file = folder / "game.log";
    {
        // The block closes the stream, so "earlier" is on disk before the log opens the file;
        // finding it again at the start of the text shows that the log appends rather than
        // truncates.
        std::ofstream existing(file);
        existing << "earlier\n";
    }
    ASSERT_TRUE(Log::SetFile(file.string()));
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken \"Levels/1\"");
    Log::SetFile("");
    Log::Info("not in the file");
    EXPECT_EQ(Read(file), "earlier\n[INFO] hello\n[WARNING] careful\n[ERROR] broken \"Levels/1\"\n");
}

TEST_F(LogTest, SetFileFailsOnAnUnopenablePath)
{
    ScopedLogCapture capture;
    EXPECT_FALSE(Log::SetFile((folder / "no-such-folder" / "game.log").string()));
    EXPECT_TRUE(capture.Contains("cannot open the log file"));
}

TEST_F(LogTest, MinimumLevelFilters)
{
    ScopedLogCapture capture;
    Log::Debug("hidden");
    Log::Info("shown");
    Log::SetMinimumLevel(LogLevel::Debug);
    Log::Debug("now shown");
    Log::SetMinimumLevel(LogLevel::Error);
    Log::Warning("hidden again");
    Log::Error("error shown");
    ASSERT_EQ(capture.Lines().size(), 3u);
    EXPECT_EQ(capture.Lines()[0].text, "shown");
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[1].text, "now shown");
    EXPECT_EQ(capture.Lines()[2].level, LogLevel::Error);
    // Contains matches part of a text, so this one check covers both "hidden" and "hidden again".
    EXPECT_FALSE(capture.Contains("hidden"));
}

TEST_F(LogTest, StderrCanBeDisabled)
{
    testing::internal::CaptureStderr();
    Log::Warning("to stderr");
    Log::SetStderrEnabled(false);
    Log::Warning("quiet");
    Log::SetStderrEnabled(true);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[WARNING] to stderr\n");
}

TEST_F(LogTest, SinkAndNestedCaptures)
{
    std::vector<std::string> sunk;
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error)
            sunk.emplace_back(message);
    });
    ScopedLogCapture outer;
    Log::Error("one");
    {
        ScopedLogCapture inner;
        Log::Error("two");
        EXPECT_EQ(inner.Lines().size(), 1u);
        EXPECT_TRUE(inner.Contains("tw"));
    }
    Log::Error("three");
    Log::SetSink(nullptr);
    Log::Error("four");
    EXPECT_EQ(sunk, (std::vector<std::string>{"one", "two", "three"}));
    // The outer capture also gets "two", logged while the inner one was open, and "four", logged
    // after the sink was removed, so it holds four lines where the sink saw three.
    EXPECT_EQ(outer.Lines().size(), 4u);
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}
