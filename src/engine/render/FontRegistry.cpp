#include "engine/render/FontRegistry.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <map>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace Cordelo::Core {

namespace {

using Chains = std::map<std::string, std::vector<std::string>, std::less<>>;

Chains DefaultChains()
{
    // Display -> Text -> CJK, as resources/fonts/README lays out; DejaVu closes every chain. The
    // body text chains end with Comfortaa, which covers every language but Japanese and Chinese:
    // in the browser the body fonts arrive after the first frame, and a text drawn before then
    // still shows.
    return {
        {"Display", {"Comfortaa-Bold.ttf", "NotoSans-Bold.ttf", "DroidSansFallbackFull.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}},
        {"DisplayRegular", {"Comfortaa-Regular.ttf", "NotoSans-Regular.ttf", "DroidSansFallbackFull.ttf", "DejaVuSans.ttf"}},
        {"Text", {"NotoSans-Regular.ttf", "DroidSansFallbackFull.ttf", "DejaVuSans.ttf", "Comfortaa-Regular.ttf"}},
        {"TextBold", {"NotoSans-Bold.ttf", "DroidSansFallbackFull.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "Comfortaa-Bold.ttf"}},
    };
}

Chains& TheChains()
{
    static Chains chains = DefaultChains();
    return chains;
}

std::set<std::string, std::less<>>& WarnedRoles()
{
    static std::set<std::string, std::less<>> warned;
    return warned;
}

bool IsFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

} // namespace

std::vector<fs::path> FontRegistry::SearchFolders()
{
    // The build copies the bundled fonts beside the resources folder, so an installed or copied
    // game carries its own; the system folders serve a source tree.
    return {Resources::Root() / "fonts",
            Resources::Root().parent_path() / "fonts",
            "/usr/share/fonts/truetype/comfortaa",
            "/usr/share/fonts/truetype/noto",
            "/usr/share/fonts/truetype/droid",
            "/usr/share/fonts/truetype/dejavu"};
}

std::vector<fs::path> FontRegistry::Chain(std::string_view role)
{
    const Chains& chains = TheChains();
    auto found = chains.find(role);
    if (found == chains.end()) {
        found = chains.find("Text");
    }
    std::vector<fs::path> files;
    if (found == chains.end()) {
        return files;
    }
    const std::vector<fs::path> folders = SearchFolders();
    for (const std::string& name : found->second) {
        const fs::path direct(name);
        if (direct.is_absolute()) {
            if (IsFile(direct)) {
                files.push_back(direct);
            }
            continue;
        }
        for (const fs::path& folder : folders) {
            if (IsFile(folder / name)) {
                files.push_back(folder / name);
                break;
            }
        }
    }
    if (files.empty() && WarnedRoles().insert(std::string(role)).second) {
        Log::Error("Fonts: no file of the \"" + std::string(role) + "\" chain exists in " + folders.front().string() +
                   " or the system font folders; texts of that role are not drawn");
    }
    return files;
}

void FontRegistry::SetChain(std::string role, std::vector<std::string> files)
{
    WarnedRoles().erase(role);
    TheChains()[std::move(role)] = std::move(files);
}

void FontRegistry::ResetChains()
{
    TheChains() = DefaultChains();
    WarnedRoles().clear();
}

} // namespace Cordelo::Core
