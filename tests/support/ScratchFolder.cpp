// Every test program writes its screenshots and scratch files under its own folder in the build
// tree (JELLOMIX_TEST_SCRATCH), never into the shared system temporary folder, so two test runs
// at once (two clones, two build types) cannot overwrite each other's files. GoogleTest's
// TempDir() reads TEST_TMPDIR and std::filesystem::temp_directory_path() reads TMPDIR, both at
// the time of the call, so setting them before main is enough.

#include <cstdlib>
#include <filesystem>

namespace {

[[maybe_unused]] const bool scratchFolderSet = [] {
    std::filesystem::create_directories(JELLOMIX_TEST_SCRATCH);
    setenv("TEST_TMPDIR", JELLOMIX_TEST_SCRATCH "/", 1);
    setenv("TMPDIR", JELLOMIX_TEST_SCRATCH, 1);
    return true;
}();

} // namespace
