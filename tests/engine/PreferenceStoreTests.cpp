/*
 * Exercises preferences at two levels: the base class, which keeps typed values in memory and
 * notes which keys changed, and the SQLite store, which loads its file when constructed and writes
 * the changes on Save or destruction. A file that cannot be used as a preference database is moved
 * aside under a numbered name, and the store starts empty at the original path. To see what really
 * reached the disk, the tests open a second store or a plain SQLite connection.
 */
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace Cordelo::Core;
namespace fs = std::filesystem;

namespace {

/// Exposes the dirty set of the shared base class.
class ProbeStore final : public PreferenceStore {
public:
    // Writes nothing; it only forgets the changes, so a test can go on from a saved state.
    bool Save() override
    {
        dirty.clear();
        return true;
    }
    // Maps each changed key to true for a pending write or false for a pending delete.
    const auto& Dirty() const { return dirty; }
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random number keeps the folders of separate tests and runs apart.
        folder = fs::temp_directory_path() / ("jellomix-prefs-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        path = (folder / "prefs.db").string();
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // Binary mode keeps the bytes unchanged on every platform, which the exact comparisons of
    // moved-aside files need.
    static std::string ReadFile(const std::string& file)
    {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::string& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    /// Count of rows in the file as a second connection sees it.
    static int RowsOnDisk(const std::string& file)
    {
        sqlite3* db = nullptr;
        // Opened read-only and without the create flag, so a missing file fails here instead of
        // being made by the check.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // Stays -1 when the query fails, which tells a missing table from an empty one, where the
        // count is 0.
        int rows = -1;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // open statement. Both calls accept null, so they also run after a failure.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }
    fs::path folder;
    std::string path;
};

} // namespace

TEST(PreferenceStoreBase, ValuesAndKinds)
{
    ProbeStore store;
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    store.SetInt("coins", 120);
    store.SetString("name", "Jello");
    EXPECT_EQ(store.GetInt("coins"), 120);
    EXPECT_EQ(store.GetString("name"), "Jello");
    // A key holds one kind; reading the other kind gives the default.
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetString("coins", "def"), "def");
    store.SetString("coins", "many");
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_EQ(store.GetString("coins"), "many");
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetString("coins", "def"), "def");
    EXPECT_TRUE(store.HasKey("coins"));
    // Keys come back sorted, not in the order they were set. Changing the kind of "coins" twice
    // has left a single entry.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"coins", "name"}));
    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_EQ(store.GetInt("coins", 3), 3);
}

TEST(PreferenceStoreBase, DirtyTracksWritesAndDeletes)
{
    ProbeStore store;
    store.SetInt("a", 1);
    store.SetString("b", "x");
    EXPECT_EQ(store.Dirty().at("a"), true);
    store.Save();
    EXPECT_TRUE(store.Dirty().empty());
    store.SetInt("a", 1); // unchanged
    EXPECT_TRUE(store.Dirty().empty());
    store.DeleteKey("b");
    // Deleting an unknown key leaves no mark, so the one pending change is the delete of "b".
    store.DeleteKey("never-there");
    EXPECT_EQ(store.Dirty().size(), 1u);
    EXPECT_EQ(store.Dirty().at("b"), false);
    // The latest change to a key wins: the pending delete turns into a write.
    store.SetString("b", "back");
    EXPECT_EQ(store.Dirty().at("b"), true);
}

TEST(PreferenceStoreBase, InstanceIsInMemoryUntilSet)
{
    PreferenceStore& first = PreferenceStore::Instance();
    first.SetInt("PreferenceStoreBase.Instance", 4);
    EXPECT_TRUE(first.Save());
    EXPECT_EQ(PreferenceStore::Instance().GetInt("PreferenceStoreBase.Instance"), 4);
    auto replacement = std::make_unique<MemoryPreferenceStore>();
    // Kept for the comparison, since SetInstance takes over ownership and leaves replacement null.
    PreferenceStore* raw = replacement.get();
    PreferenceStore::SetInstance(std::move(replacement));
    EXPECT_EQ(&PreferenceStore::Instance(), raw);
    EXPECT_FALSE(PreferenceStore::Instance().HasKey("PreferenceStoreBase.Instance"));
    // Drops the replacement, so later tests do not share it; the next Instance call must still
    // give a usable store.
    PreferenceStore::SetInstance(nullptr);
    EXPECT_NE(&PreferenceStore::Instance(), nullptr);
}

// The first store lives in its own block, so it is destroyed before the second one loads the same
// file.
TEST_F(PreferenceStoreTest, ValuesPersistAcrossReopen)
{
    {
        SqlitePreferenceStore store(path);
        EXPECT_TRUE(store.RecoveredFrom().empty());
        store.SetInt("level", 12);
        // The lowest int is written as a subtraction because 2147483648 does not fit an int as a
        // literal.
        store.SetInt("negative", -2147483647 - 1);
        store.SetString("name", "Jello \xF0\x9F\x8D\xAE");
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        EXPECT_TRUE(store.Save());
        // The save before this put "gone" on disk, so the delete has to remove a stored row and
        // not just drop a pending write.
        store.DeleteKey("gone");
        store.SetString("level", "twelve"); // kind replacement persists too
        EXPECT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.GetString("level"), "twelve");
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(store.GetString("name"), "Jello \xF0\x9F\x8D\xAE");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"empty", "level", "name", "negative"}));
}

TEST_F(PreferenceStoreTest, DestructorSaves)
{
    {
        SqlitePreferenceStore store(path);
        // There is no Save call here; the value can reach the second store only through the
        // destructor.
        store.SetInt("unsaved", 9);
    }
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.GetInt("unsaved"), 9);
}

TEST_F(PreferenceStoreTest, UnsavedWritesAreVisibleAtOnceButNotOnDisk)
{
    SqlitePreferenceStore store(path);
    store.SetInt("saved", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 2);
    // Overwrites a key that is already on disk. Until the next save the file keeps the old 1, and
    // after it there are two rows, not three, because the row of "saved" is replaced.
    store.SetInt("saved", 100);
    EXPECT_EQ(store.GetInt("unsaved"), 2);
    EXPECT_EQ(store.GetInt("saved"), 100);

    // What a crash right now would leave: the file as it is.
    EXPECT_EQ(RowsOnDisk(path), 1);
    // The second store opens a copy, so loading and closing it cannot touch the file the first
    // store is still using.
    const std::string copy = (folder / "copy.db").string();
    fs::copy_file(path, copy);
    {
        SqlitePreferenceStore reopened(copy);
        EXPECT_EQ(reopened.GetInt("saved"), 1);
        EXPECT_FALSE(reopened.HasKey("unsaved"));
    }
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(RowsOnDisk(path), 2);
}

TEST_F(PreferenceStoreTest, KeysWithQuotesAndSqlRoundTrip)
{
    // The explicit length of 10 keeps the null character and the text after it, which a plain C
    // string would cut off at three characters. Such keys survive only if they are bound as values
    // with their length, not pasted into the SQL.
    const std::vector<std::string> keys = {"it's", "say \"hi\"", "'); DROP TABLE prefs; --", "x' OR '1'='1",
                                           "%_*?", "back\\slash", std::string("nul\0inside", 10), ""};
    {
        SqlitePreferenceStore store(path);
        int i = 0;
        for (const std::string& key : keys) {
            store.SetInt(key, i);
            store.SetString(key + "#text", key + "'\"; --");
            ++i;
        }
        ASSERT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(path);
    // Eight keys with a number and a text each make 16 entries.
    EXPECT_EQ(store.Keys().size(), keys.size() * 2);
    int i = 0;
    for (const std::string& key : keys) {
        EXPECT_EQ(store.GetInt(key, -1), i) << key;
        EXPECT_EQ(store.GetString(key + "#text"), key + "'\"; --") << key;
        ++i;
    }
    store.DeleteKey("'); DROP TABLE prefs; --");
    ASSERT_TRUE(store.Save());
    // Only the one row went, leaving 15: the SQL inside the key was not run, and the table is
    // still there to count.
    EXPECT_EQ(RowsOnDisk(path), static_cast<int>(keys.size() * 2 - 1));
}

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideKeptAndLogged)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::string garbage(8192, '\0');
    for (char& c : garbage)
        c = static_cast<char>(random());
    WriteFile(path, garbage);

    ScopedLogCapture capture;
    {
        SqlitePreferenceStore store(path);
        EXPECT_EQ(store.RecoveredFrom(), path + ".corrupt-1");
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), garbage); // kept, byte for byte
    // The recovery is reported once, as an error; the later writes and the save add no lines.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture.Lines()[0].text.find(path), std::string::npos);
    EXPECT_NE(capture.Lines()[0].text.find("not a database"), std::string::npos) << capture.Lines()[0].text;

    SqlitePreferenceStore reopened(path);
    // The first store left a valid database at the original path, so the second opening has
    // nothing to recover.
    EXPECT_TRUE(reopened.RecoveredFrom().empty());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
}

TEST_F(PreferenceStoreTest, MovedAsideNeverOverwritesAnEarlierCopy)
{
    WriteFile(path + ".corrupt-1", "first broken file");
    WriteFile(path, "second broken file, not a database at all, long enough to have a header......");
    {
        ScopedLogCapture capture;
        SqlitePreferenceStore store(path);
        // The number 1 is taken, so the next free one is used and both broken files keep their
        // content.
        EXPECT_EQ(store.RecoveredFrom(), path + ".corrupt-2");
    }
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), "first broken file");
    EXPECT_EQ(ReadFile(path + ".corrupt-2"), "second broken file, not a database at all, long enough to have a header......");
}

TEST_F(PreferenceStoreTest, TruncatedDatabaseIsMovedAside)
{
    {
        SqlitePreferenceStore store(path);
        // 2000 values of 100 characters come to at least 200,000 bytes, well above the 64 KiB
        // checked below.
        for (int i = 0; i < 2000; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store.Save());
    }
    const std::string whole = ReadFile(path);
    ASSERT_GT(whole.size(), 64u * 1024);
    // The first half still starts with a proper SQLite header but lacks later pages. Unlike the
    // garbage case, the damage is therefore not visible from the header's signature alone.
    const std::string truncated = whole.substr(0, whole.size() / 2);
    WriteFile(path, truncated);

    ScopedLogCapture capture;
    {
        SqlitePreferenceStore store(path);
        EXPECT_EQ(store.RecoveredFrom(), path + ".corrupt-1");
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("after", 2);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(ReadFile(path + ".corrupt-1"), truncated);
    EXPECT_TRUE(capture.Contains(path));
    EXPECT_TRUE(capture.Contains("cannot read"));
    SqlitePreferenceStore reopened(path);
    // Nothing is salvaged from the readable half: the new file holds only what was set after the
    // recovery.
    EXPECT_EQ(reopened.Keys(), (std::vector<std::string>{"after"}));
}

// The file is a sound SQLite database, but its table is not the expected one. The store moves it
// aside instead of adding its own table to foreign data.
TEST_F(PreferenceStoreTest, WrongSchemaIsMovedAside)
{
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(x INTEGER); INSERT INTO scores VALUES(1);", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        // Closed before the store opens the path, because an open connection could keep the file
        // from being renamed on some platforms.
        sqlite3_close(db);
    }
    ScopedLogCapture capture;
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.RecoveredFrom(), path + ".corrupt-1");
    EXPECT_TRUE(capture.Contains("wrong schema"));
    EXPECT_TRUE(fs::exists(path + ".corrupt-1"));
    store.SetInt("works", 1);
    EXPECT_TRUE(store.Save());
}

// SQLite takes a file of zero length as an empty database, so this counts as a first start:
// nothing is moved aside and nothing is logged.
TEST_F(PreferenceStoreTest, EmptyFileIsANewDatabase)
{
    WriteFile(path, "");
    ScopedLogCapture capture;
    SqlitePreferenceStore store(path);
    EXPECT_TRUE(store.RecoveredFrom().empty());
    EXPECT_TRUE(capture.Lines().empty());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsChangesForTheNextSave)
{
    SqlitePreferenceStore store(path);
    store.SetInt("before", 1);
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The exclusive transaction of this second connection holds the lock on the file, so the
    // store's save must fail until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    store.SetInt("during", 2);
    // A write and a delete are both pending when the save fails. The later save must carry out
    // both, which is why "during" is the only key left at the end.
    store.DeleteKey("before");
    {
        ScopedLogCapture capture;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(capture.Contains("cannot save"));
        EXPECT_TRUE(capture.Contains(path));
    }
    EXPECT_EQ(store.GetInt("during"), 2);
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save());
    // This is the same file as path, read by a second store while the first is still open, so it
    // shows what was written and not what the first one holds in memory.
    SqlitePreferenceStore copy((folder / "prefs.db").string());
    EXPECT_EQ(copy.Keys(), (std::vector<std::string>{"during"}));
}

TEST_F(PreferenceStoreTest, UncreatableFileRunsInMemoryAndSaveFails)
{
    // Declared before the store and so destroyed after it, which means it also catches what the
    // store logs in its destructor.
    ScopedLogCapture capture;
    SqlitePreferenceStore store((folder / "missing-folder" / "prefs.db").string());
    EXPECT_TRUE(capture.Contains("cannot create"));
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    // Values stay usable in memory, but Save reports the failure, and the store does not create
    // the missing folder to get round it.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(fs::exists(folder / "missing-folder"));
}
