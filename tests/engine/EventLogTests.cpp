// The local event log: events survive a reopen in the order written, a broken file is moved aside
// (never lost) and a fresh log started, and the tools' read-only view neither creates nor changes
// a file. Reopening a log writes nothing: the game opens it on the way to its first frame.

#include "engine/EventLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Cordelo::Core {
namespace {

namespace fs = std::filesystem;

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 (std::string("jellomix-events-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "analytics.db").string();
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    std::string path;
};

TEST_F(EventLogTest, EventsSurviveAReopenInTheOrderWritten)
{
    const std::vector<EventRecord> written{{"2026-12-24 10:00:00", "start", 3, 0},
                                           {"2026-12-24 10:02:10", "fail", 3, 1250},
                                           {"2026-12-24 10:03:00", "start", 3, 0},
                                           // Text that would change a pasted statement is only data.
                                           {"2026-12-24 10:05:00", "complete'); DROP TABLE events; --", 3, 4400}};
    {
        EventLog log(path);
        ASSERT_TRUE(log.IsOpen());
        for (const EventRecord& record : written) {
            EXPECT_TRUE(log.Append(record));
        }
    }
    // The file's change counter (bytes 24 to 27 of an SQLite file) moves with every write.
    const auto changeCounter = [this] {
        std::ifstream file(path, std::ios::binary);
        std::string header(28, '\0');
        file.read(header.data(), std::streamsize(header.size()));
        return header.substr(24);
    };
    const std::string before = changeCounter();
    EventLog reopened(path);
    EXPECT_EQ(changeCounter(), before) << "opening a log that is set up wrote to it";
    EXPECT_EQ(reopened.ReadAll(), written);
    std::string fault;
    const auto read = EventLog::ReadFile(path, fault);
    ASSERT_TRUE(read) << fault;
    EXPECT_EQ(*read, written);
}

TEST_F(EventLogTest, ABrokenFileIsMovedAsideAndALogStartsAfresh)
{
    const std::string garbage = "this is no database, only the bytes of something else\n";
    std::ofstream(path, std::ios::binary) << garbage;
    EventLog log(path);
    ASSERT_TRUE(log.IsOpen());
    EXPECT_EQ(log.RecoveredFrom(), path + ".corrupt-1");
    std::ifstream kept(log.RecoveredFrom(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), garbage) << "the broken file is kept as it was";
    EXPECT_TRUE(log.ReadAll().empty());
    EXPECT_TRUE(log.Append({"2026-12-24 11:00:00", "start", 1, 0}));
    EXPECT_EQ(log.ReadAll().size(), 1u);
}

TEST_F(EventLogTest, TheReadOnlyViewNamesAMissingOrBrokenLog)
{
    std::string fault;
    EXPECT_FALSE(EventLog::ReadFile(path, fault));
    EXPECT_FALSE(fault.empty());
    EXPECT_FALSE(fs::exists(path)) << "reading creates nothing";
    std::ofstream(path, std::ios::binary) << "not a database";
    fault.clear();
    EXPECT_FALSE(EventLog::ReadFile(path, fault));
    EXPECT_FALSE(fault.empty());
}

} // namespace
} // namespace Cordelo::Core
