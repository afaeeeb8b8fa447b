// gallery: every screen of the game on one picture, in one language at one screen size, so a
// change can be looked at in one glance; with --check it lists what the layout check finds.
//
//   gallery --language deDE --size 1080x1920 --out gallery-de.png
//   gallery --check --language jaJP --size 1920x1080

#include "GameTour.h"

#include "engine/Platform.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace Cordelo;

namespace {

// Turns the command line into one language and screen size, then opens each tour stop in turn and
// draws a frame of it. With --check the drawn stop goes to the layout check and its findings are
// printed. Otherwise each frame is saved as a numbered PNG, and the saved shots are read back and
// tiled onto one sheet. SDL must be started before the first stop opens and stay up until the
// sheet is written. Both modes share one problem count, which decides the exit status.
struct Options {
    std::string language = "enUS";
    Core::ScreenSize size{1080, 1920};
    std::string out = "gallery.png";
    int columns = 6;
    int tileWidth = 360;
    bool check = false;
};

// Leaves size untouched on failure. Both sides must lie in 64 to 8192 and be joined by a
// lower-case x, so "1080x1920" passes and "1080*1920" does not. The lower bound also keeps the
// tile height's divisor above zero.
bool ReadSize(const std::string& text, Core::ScreenSize& size)
{
    int width = 0;
    int height = 0;
    char x = 0;
    if (std::sscanf(text.c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' || width < 64 || height < 64 ||
        width > 8192 || height > 8192) {
        return false;
    }
    size = {width, height};
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: gallery [--language CODE] [--size WxH] [--out FILE] [--columns N] [--check]\n");
    return 64;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text.
        const bool hasValue = index + 1 < argc;
        if (argument == "--check") {
            options.check = true;
        } else if (argument == "--language" && hasValue) {
            options.language = argv[++index];
        } else if (argument == "--size" && hasValue) {
            if (!ReadSize(argv[++index], options.size)) {
                return Usage();
            }
        } else if (argument == "--out" && hasValue) {
            options.out = argv[++index];
        } else if (argument == "--columns" && hasValue) {
            // atoi gives 0 for text that is no number, which becomes one column.
            options.columns = std::max(1, std::atoi(argv[++index]));
        } else {
            return Usage();
        }
    }
    if (!Core::Sdl::InitializeMedia()) {
        std::fprintf(stderr, "gallery: SDL could not start\n");
        return 1;
    }
    const std::vector<Tools::TourStop> stops = Tools::TourStops();
    // "gallery-de.png" gives the folder "gallery-de-shots" beside it.
    const std::filesystem::path shots = std::filesystem::path(options.out).replace_extension("") += "-shots";
    if (!options.check) {
        std::filesystem::create_directories(shots);
    }
    int problems = 0;
    std::vector<std::string> pictures;
    for (std::size_t index = 0; index < stops.size(); ++index) {
        const Tools::TourStop& stop = stops[index];
        // Lives for one pass only, so its destructor clears the loop, fixed clock and UI before
        // the next stop opens.
        Tools::OpenedStop opened;
        if (!opened.Open(stop, options.language, options.size)) {
            std::printf("%s: %s\n", stop.name.c_str(), opened.fault.c_str());
            ++problems;
            continue;
        }
        // Open advances the stop with its draw callback taken off, so the settled screen is drawn
        // here.
        opened.Draw();
        if (options.check) {
            for (const std::string& problem : Tools::CheckLayout(opened, options.size)) {
                std::printf("%s %s %dx%d: %s\n", stop.name.c_str(), options.language.c_str(), options.size.width,
                            options.size.height, problem.c_str());
                ++problems;
            }
            continue;
        }
        // Named by tour position, since popup names contain slashes. A stop that does not open
        // leaves a gap in the numbers.
        const std::string picture = (shots / (std::to_string(index + 1) + ".png")).string();
        if (Core::Platform::Renderer().SaveScreenshot(picture)) {
            std::printf("%2zu %s\n", index + 1, stop.name.c_str());
            pictures.push_back(picture);
        }
    }
    Core::Platform::ResetToHeadless();
    if (options.check) {
        std::printf("%d problem(s)\n", problems);
        Core::Sdl::Shutdown();
        return problems == 0 ? 0 : 1;
    }
    // The sheet: the shots in reading order, each scaled to one tile, on the title screen's plum.
    const int tileWidth = options.tileWidth;
    // Multiplying first keeps the integer division accurate: 360 * 1920 / 1080 is 640.
    const int tileHeight = tileWidth * options.size.height / options.size.width;
    const int columns = std::min<int>(options.columns, std::max<int>(1, int(pictures.size())));
    // Rounds up: 20 pictures in 6 columns give 25 / 6, so 4 rows.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    constexpr int Gap = 12;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * (tileWidth + Gap) + Gap, rows * (tileHeight + Gap) + Gap, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) {
        std::fprintf(stderr, "gallery: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x3A, 0x14, 0x50));
    for (std::size_t index = 0; index < pictures.size(); ++index) {
        SDL_Surface* shot = IMG_Load(pictures[index].c_str());
        if (!shot) {
            continue;
        }
        // With six columns and 360x640 tiles, index 7 is column 1, row 1, at x 384 and y 664.
        SDL_Rect place{Gap + int(index % std::size_t(columns)) * (tileWidth + Gap), Gap + int(index / std::size_t(columns)) * (tileHeight + Gap),
                       tileWidth, tileHeight};
        SDL_BlitScaled(shot, nullptr, sheet, &place);
        SDL_FreeSurface(shot);
    }
    const bool written = IMG_SavePNG(sheet, options.out.c_str()) == 0;
    SDL_FreeSurface(sheet);
    Core::Sdl::Shutdown();
    if (!written) {
        std::fprintf(stderr, "gallery: cannot write %s\n", options.out.c_str());
        return 1;
    }
    std::printf("gallery: %zu screens in %s\n", pictures.size(), options.out.c_str());
    // A stop that did not open still makes the run fail, even with the sheet written.
    return problems == 0 ? 0 : 1;
}
