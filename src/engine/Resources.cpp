/*
 * Turns resource paths into files under one root folder, or into in-memory overlay text, and loads
 * or lists what they name. Loading first checks the path, then looks for an overlay, then tries
 * the disk, where a path without extension is completed from a fixed list. The root, the overlays
 * and the arriving flag are process-wide and unlocked. The root is settled on first use and kept
 * until SetRoot replaces it, so a custom root has to be set before the first lookup that should
 * see it.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

#ifndef JELLOMIX_SOURCE_RESOURCES
#define JELLOMIX_SOURCE_RESOURCES "resources"
#endif

namespace fs = std::filesystem;

namespace Cordelo::Core {

namespace {

// The order is the priority: with both "Levels/12.json" and "Levels/12.txt" on disk, "Levels/12"
// names the .json file.
constexpr std::array<std::string_view, 8> KnownExtensions = {".json", ".txt", ".csv", ".svg",
                                                             ".png",  ".ogg", ".wav", ".ttf"};
// Each of these is also in KnownExtensions, so a file that ListText lists without its extension
// can be found again by that name.
constexpr std::array<std::string_view, 3> TextExtensions = {".json", ".txt", ".csv"};

struct ResourceState {
    bool rootSet = false;
    fs::path root;
    // Keys stay exactly as given to SetOverlay, extension included, and a lookup must spell them
    // the same way. The transparent comparison lets a string_view be looked up without building a
    // string.
    std::map<std::string, std::string, std::less<>> overlays;
};

ResourceState& State()
{
    // Built on the first call, so it is also ready for code that runs during static
    // initialisation.
    static ResourceState state;
    return state;
}

bool IsDirectory(const fs::path& path)
{
    // The error_code overload does not throw; a path that is missing or cannot be examined simply
    // counts as no directory.
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

fs::path DefaultRoot()
{
    // An empty variable counts as unset. A set one wins without a check that the folder exists.
    if (const char* env = std::getenv("JELLOMIX_RESOURCES"); env != nullptr && *env != '\0')
        return fs::path(env);

    std::error_code error;
    fs::path besideExecutable;
    // This link exists on Linux; where it cannot be read, the working folder stands in for the
    // executable's folder.
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error && executable.has_parent_path())
        besideExecutable = executable.parent_path();
    else
        besideExecutable = fs::current_path(error);
    if (!besideExecutable.empty() && IsDirectory(besideExecutable / "resources"))
        return besideExecutable / "resources";
    // Installed: the programs in <prefix>/games (or bin), the resources in <prefix>/share/jellomix;
    // found from the program's own place, so an unpacked copy anywhere runs from its own files.
    if (!besideExecutable.empty()) {
        // For a program in /opt/game/bin this gives /opt/game/share/jellomix.
        const fs::path installed = besideExecutable.parent_path() / "share" / "jellomix";
        // Asking for a file the game needs, not just the folder, lets an empty or unrelated share
        // folder fall through to the last default.
        if (IsRegularFile(installed / "game_configuration.json"))
            return installed;
    }

    return fs::path(JELLOMIX_SOURCE_RESOURCES);
}

// A resource path is relative and stays inside the root: no leading separator, no drive-like or
// empty-named tricks, no ".." segment, no NUL. Both '/' and '\\' count as separators so Windows-style
// input cannot sneak a ".." past the check. An empty path names the root itself (allowed only when
// allowEmpty, for folders).
bool IsSafe(std::string_view path, bool allowEmpty)
{
    if (path.empty())
        return allowEmpty;
    // System calls end a path at the first NUL, so the file opened would not be the one checked
    // here.
    if (path.find('\0') != std::string_view::npos)
        return false;
    if (path.front() == '/' || path.front() == '\\')
        return false;
    if (path.size() >= 2 && path[1] == ':') // "C:..." - absolute on Windows
        return false;
    std::size_t start = 0;
    // Whole segments are compared: "a/.." is refused at its second segment, while "a..b" passes.
    // The <= allows the empty segment after a trailing separator; the step past the end then stops
    // the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void LogRefused(std::string_view path)
{
    Log::Error("Resources: refused resource path \"" + std::string(path) +
               "\" (absolute or climbs out of the resources folder)");
}

std::optional<fs::path> ResolveSafe(std::string_view path)
{
    // Callers must run IsSafe first: joining an absolute path would replace the root instead of
    // extending it.
    const fs::path base = Resources::Root() / fs::path(std::string(path));
    if (IsRegularFile(base))
        return base;
    for (std::string_view extension : KnownExtensions) {
        fs::path candidate = base;
        // Appends instead of replacing, so "a.b" becomes "a.b.json" and not "a.json".
        candidate += std::string(extension);
        if (IsRegularFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

const std::string* FindOverlay(std::string_view path)
{
    // The pointer lasts only until that overlay is replaced or cleared, so callers copy the text
    // at once.
    const auto& overlays = State().overlays;
    auto found = overlays.find(path);
    return found == overlays.end() ? nullptr : &found->second;
}

bool IsTextFile(const fs::path& file)
{
    // The comparison is case-sensitive, and a file with no extension counts as text.
    const std::string extension = file.extension().string();
    if (extension.empty())
        return true;
    return std::find(TextExtensions.begin(), TextExtensions.end(), extension) != TextExtensions.end();
}

// "Levels/12.json" -> "Levels/12"; a path with no text extension is kept as it is.
std::string WithoutTextExtension(std::string path)
{
    for (std::string_view extension : TextExtensions) {
        // The strict size test keeps a path that is nothing but an extension from becoming empty.
        // Only one extension goes: "a.txt.json" becomes "a.txt".
        if (path.size() > extension.size() && path.compare(path.size() - extension.size(), extension.size(),
                                                           extension.data(), extension.size()) == 0) {
            path.resize(path.size() - extension.size());
            break;
        }
    }
    return path;
}

// Normalises a folder argument to "" (the root) or "A/B/" so prefix tests are exact.
std::string FolderPrefix(std::string_view folder)
{
    // "Levels" and "Levels//" both become "Levels/", which "Levels2/1" does not start with.
    std::string prefix(folder);
    while (!prefix.empty() && (prefix.back() == '/' || prefix.back() == '\\'))
        prefix.pop_back();
    if (!prefix.empty())
        prefix += '/';
    return prefix;
}

} // namespace

void Resources::SetRoot(const fs::path& root)
{
    ResourceState& state = State();
    state.root = root;
    state.rootSet = true;
}

const fs::path& Resources::Root()
{
    ResourceState& state = State();
    if (!state.rootSet) {
        state.root = DefaultRoot();
        state.rootSet = true;
    }
    return state.root;
}

std::optional<fs::path> Resources::Resolve(std::string_view path)
{
    if (!IsSafe(path, false)) {
        LogRefused(path);
        return std::nullopt;
    }
    // Overlays are not consulted, since they have no file to return.
    return ResolveSafe(path);
}

bool Resources::Exists(std::string_view path)
{
    if (!IsSafe(path, false)) {
        LogRefused(path);
        return false;
    }
    return FindOverlay(path) != nullptr || ResolveSafe(path).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    if (!IsSafe(path, false)) {
        LogRefused(path);
        return std::nullopt;
    }
    if (const std::string* overlay = FindOverlay(path))
        return *overlay;
    std::optional<fs::path> file = ResolveSafe(path);
    if (!file) {
        Log::Error("Resources: missing resource \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream stream(*file, std::ios::in | std::ios::binary);
    std::string text;
    // In blocks: a character at a time cost the start's texts' table (78 KB) 1.4 million
    // instructions, more than parsing it.
    if (stream) {
        char block[4096];
        // The last, short block makes read fail yet still delivers bytes, hence the gcount test:
        // 5000 bytes arrive as 4096, then 904, then none.
        while (stream.read(block, sizeof block) || stream.gcount() > 0)
            text.append(block, std::size_t(stream.gcount()));
    }
    // A normal end sets eof along with the failure; failure without eof means the file did not
    // open or reading broke off.
    if (!stream && !stream.eof()) {
        Log::Error("Resources: cannot read resource \"" + std::string(path) + "\" (" + file->string() + ")");
        return std::nullopt;
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path)
{
    if (!IsSafe(path, false)) {
        LogRefused(path);
        return std::nullopt;
    }
    if (const std::string* overlay = FindOverlay(path))
        return std::vector<std::uint8_t>(overlay->begin(), overlay->end());
    std::optional<fs::path> file = ResolveSafe(path);
    if (!file) {
        Log::Error("Resources: missing resource \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::ifstream stream(*file, std::ios::in | std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (stream)
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (!stream && !stream.eof()) {
        Log::Error("Resources: cannot read resource \"" + std::string(path) + "\" (" + file->string() + ")");
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::string> Resources::ListText(std::string_view folder)
{
    if (!IsSafe(folder, true)) {
        LogRefused(folder);
        return {};
    }
    const std::string prefix = FolderPrefix(folder);
    // A set, because "12.json", "12.txt" and an overlay "12" in one folder all give the same name.
    std::set<std::string> found;

    const fs::path root = Root();
    const fs::path directory = prefix.empty() ? root : root / fs::path(prefix);
    std::error_code error;
    // A missing folder is not an error here, as overlays alone may fill it.
    if (IsDirectory(directory)) {
        fs::recursive_directory_iterator it(directory, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::path& file = it->path();
            std::error_code entryError; // a broken link or vanished file skips that entry only
            const std::string name = file.filename().string();
            if (name.empty() || name.front() == '.') { // hidden files and folders are not resources
                // Skipping the entry alone would still descend into a hidden folder and list its
                // contents.
                if (it->is_directory(entryError))
                    it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file(entryError) || !IsTextFile(file))
                continue;
            // Taken relative to the root, not to the listed folder, so each result can be passed
            // straight to LoadText.
            fs::path relative = file.lexically_relative(root);
            relative.replace_extension();
            found.insert(relative.generic_string());
        }
        // The names collected before the failure are still returned.
        if (error)
            Log::Warning("Resources: cannot list \"" + std::string(folder) + "\" completely (" + error.message() + ")");
    }

    for (const auto& [path, text] : State().overlays) {
        // With an empty prefix every overlay with a non-empty path matches.
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
            found.insert(WithoutTextExtension(path));
    }
    return {found.begin(), found.end()}; // std::set keeps them sorted and unique
}

std::vector<std::string> Resources::ListNames(std::string_view folder, const std::vector<std::string_view>& extensions)
{
    if (!IsSafe(folder, true)) {
        LogRefused(folder);
        return {};
    }
    const std::string prefix = FolderPrefix(folder);
    const fs::path directory = prefix.empty() ? Root() : Root() / fs::path(prefix);
    std::set<std::string> found;
    std::error_code error;
    // Unlike ListText, this stays in the one folder and ignores overlays; a missing folder sets
    // the error and is logged below.
    for (fs::directory_iterator it(directory, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& file = it->path();
        const std::string name = file.filename().string();
        std::error_code entryError; // a broken link or vanished file skips that entry only
        if (name.empty() || name.front() == '.' || !it->is_regular_file(entryError)) {
            continue;
        }
        const std::string extension = file.extension().string();
        // Entries need the leading dot and the file's exact case.
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
            found.insert(file.stem().string());
        }
    }
    if (error) {
        Log::Warning("Resources: cannot list \"" + std::string(folder) + "\" (" + error.message() + ")");
    }
    return {found.begin(), found.end()};
}

void Resources::SetOverlay(std::string_view path, std::string text)
{
    // A second text for the same path replaces the first.
    State().overlays.insert_or_assign(std::string(path), std::move(text));
}

void Resources::ClearOverlays()
{
    State().overlays.clear();
}

namespace {

// The lookups above do not read this flag: a file that has not arrived is reported missing like
// any other.
bool filesArriving = false;

} // namespace

void Resources::SetFilesArriving(bool arriving)
{
    filesArriving = arriving;
}

bool Resources::FilesArriving()
{
    return filesArriving;
}

} // namespace Cordelo::Core
