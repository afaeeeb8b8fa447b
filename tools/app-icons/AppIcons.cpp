// app-icons: rasterises the game's icon drawings (SVG) into PNG files at the sizes a desktop menu,
// a package or a browser's home screen asks for, with the same loader the game draws its art with.
//
//   app-icons SVG SIZE OUT.png [SIZE OUT.png ...]
//
// Runs without a display (surfaces only). Exits 1 when the drawing cannot be read or a file cannot
// be written, 64 for a bad command line.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// The drawing at `size` x `size` pixels, or null (SDL's error says why).
SDL_Surface* Render(const char* svgPath, int size)
{
    SDL_RWops* file = SDL_RWFromFile(svgPath, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(file, size, size);
    SDL_RWclose(file);
    return surface;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: app-icons SVG SIZE OUT.png [SIZE OUT.png ...]\n");
        return 64;
    }
    int status = 0;
    for (int index = 2; index + 1 < argc; index += 2) {
        char* end = nullptr;
        const long size = std::strtol(argv[index], &end, 10);
        if (*argv[index] == '\0' || *end != '\0' || size < 16 || size > 4096) {
            std::fprintf(stderr, "app-icons: the size \"%s\" is not a whole number from 16 to 4096\n", argv[index]);
            return 64;
        }
        SDL_Surface* surface = Render(argv[1], int(size));
        if (surface == nullptr) {
            std::fprintf(stderr, "app-icons: %s: cannot read the drawing (%s)\n", argv[1], SDL_GetError());
            return 1;
        }
        if (surface->w != size || surface->h != size) {
            std::fprintf(stderr, "app-icons: %s: drew %dx%d instead of %ldx%ld (the drawing is not square)\n", argv[1],
                         surface->w, surface->h, size, size);
            status = 1;
        } else if (IMG_SavePNG(surface, argv[index + 1]) != 0) {
            std::fprintf(stderr, "app-icons: %s: cannot write (%s)\n", argv[index + 1], SDL_GetError());
            status = 1;
        }
        SDL_FreeSurface(surface);
    }
    return status;
}
