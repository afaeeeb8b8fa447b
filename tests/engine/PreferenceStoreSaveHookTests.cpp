// The after-save hook of the persistent store: the browser build copies the database folder to the
// browser's storage from it, so it must run after each save that wrote, and only then.

#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

using namespace Cordelo::Core;
namespace fs = std::filesystem;

namespace {

class PreferenceStoreSaveHook : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("jellomix-prefs-hook-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        PreferenceStore::SetAfterSaveHook([this] {
            ++calls;
            // The hook sees the saved state: the file holds the value when the copy starts.
            sawFileWhenCalled = fs::exists(folder / "prefs.db");
        });
    }
    void TearDown() override
    {
        PreferenceStore::SetAfterSaveHook({});
        std::error_code error;
        fs::remove_all(folder, error);
    }
    fs::path folder;
    int calls = 0;
    bool sawFileWhenCalled = false;
};

TEST_F(PreferenceStoreSaveHook, RunsOnceAfterEachSaveThatWrote)
{
    SqlitePreferenceStore store((folder / "prefs.db").string());
    store.SetInt("num_lives", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sawFileWhenCalled);
    store.SetString("language", "de");
    store.DeleteKey("num_lives");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(calls, 2);
}

TEST_F(PreferenceStoreSaveHook, DoesNotRunWhenNothingChanged)
{
    SqlitePreferenceStore store((folder / "prefs.db").string());
    ASSERT_TRUE(store.Save());
    store.SetInt("num_lives", 4);
    ASSERT_TRUE(store.Save());
    store.SetInt("num_lives", 4); // the same value: nothing to write
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(calls, 1);
}

TEST_F(PreferenceStoreSaveHook, DoesNotRunWhenTheSaveFailed)
{
    ScopedLogCapture quiet;
    SqlitePreferenceStore store((folder / "missing-folder" / "prefs.db").string());
    store.SetInt("num_lives", 4);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(calls, 0);
}

TEST_F(PreferenceStoreSaveHook, RemovedHookIsNotCalled)
{
    PreferenceStore::SetAfterSaveHook({});
    SqlitePreferenceStore store((folder / "prefs.db").string());
    store.SetInt("num_lives", 4);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(calls, 0);
}

} // namespace
