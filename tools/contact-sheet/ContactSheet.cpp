// contact-sheet RESOURCES_DIR OUT.png [cellSize]
//
// Walks RESOURCES_DIR/{Game,Fx,UI,Map,Avatars} for .svg files, rasterises each one with the
// same loader the game uses (SDL2_image / nanosvg) at the given cell size with its aspect kept,
// and lays them out on a checkered grey sheet with the resource path under each cell.
// Runs without a display: only surfaces are used. A numbered legend is printed to stdout.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A tiny 5x7 pixel font of our own for the labels: each glyph is 7 rows of 5 bits.
struct Glyph {
  char c;
  std::array<const char*, 7> rows;
};

const Glyph kFont[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'_', {"     ", "     ", "     ", "     ", "     ", "     ", "#####"}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
};

const Glyph* FindGlyph(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

void FillRect(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Rect rc{x, y, w, h};
  SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
}

// Draws text with 6-pixel advance (scale 1); returns the width drawn.
void DrawText(SDL_Surface* s, int x, int y, const std::string& text, int scale) {
  int cx = x;
  for (char c : text) {
    if (const Glyph* g = FindGlyph(c)) {
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row][col] == '#') FillRect(s, cx + col * scale, y + row * scale, scale, scale, 20, 20, 28);
    }
    cx += 6 * scale;
  }
}

// Splits a label into lines of at most maxChars, preferring breaks after '/' or before capitals.
std::vector<std::string> WrapLabel(const std::string& text, size_t maxChars) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > maxChars && lines.size() < 2) {
    size_t cut = maxChars;
    for (size_t i = maxChars; i > maxChars / 2; --i) {
      if (rest[i - 1] == '/' || (i < rest.size() && rest[i] >= 'A' && rest[i] <= 'Z')) {
        cut = i;
        break;
      }
    }
    lines.push_back(rest.substr(0, cut));
    rest = rest.substr(cut);
  }
  lines.push_back(rest.substr(0, std::min(rest.size(), maxChars)));
  return lines;
}

SDL_Surface* LoadSvgFitting(const fs::path& file, int cell) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* img = IMG_LoadSizedSVG_RW(rw, cell, 0);
  SDL_RWclose(rw);
  if (img && img->h > cell) {
    SDL_FreeSurface(img);
    rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw) return nullptr;
    img = IMG_LoadSizedSVG_RW(rw, 0, cell);
    SDL_RWclose(rw);
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RESOURCES_DIR OUT.png [cellSize]\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  const std::string outPath = argv[2];
  const int cell = argc > 3 ? std::max(16, std::atoi(argv[3])) : 160;

  std::vector<fs::path> files;
  for (const char* folder : {"Game", "Fx", "UI", "Map", "Avatars"}) {
    const fs::path dir = root / folder;
    if (!fs::exists(dir)) continue;
    std::vector<fs::path> here;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().extension() == ".svg") here.push_back(entry.path());
    std::sort(here.begin(), here.end());
    files.insert(files.end(), here.begin(), here.end());
  }
  if (files.empty()) {
    std::fprintf(stderr, "no .svg files under %s\n", root.string().c_str());
    return 1;
  }

  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);

  const bool labels = cell >= 64;
  const int pad = 8;
  const int labelH = labels ? 3 * 9 + 4 : 0;
  const int cellW = cell + 2 * pad;
  const int cellH = cell + 2 * pad + labelH;
  const int cols = std::max(1, std::min<int>(static_cast<int>(files.size()), cell >= 100 ? 10 : 16));
  const int rows = (static_cast<int>(files.size()) + cols - 1) / cols;

  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * cellW, rows * cellH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) {
    std::fprintf(stderr, "cannot create sheet: %s\n", SDL_GetError());
    return 1;
  }
  const int check = std::max(4, cell / 16);
  for (int y = 0; y < sheet->h; y += check)
    for (int x = 0; x < sheet->w; x += check) {
      const bool dark = ((x / check) + (y / check)) % 2 == 0;
      const Uint8 v = dark ? 150 : 185;
      FillRect(sheet, x, y, check, check, v, v, v);
    }

  int failures = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const int cx = static_cast<int>(i % cols) * cellW;
    const int cy = static_cast<int>(i / cols) * cellH;
    std::string name = fs::relative(files[i], root).replace_extension("").generic_string();
    std::printf("%3zu  %s", i, name.c_str());

    SDL_Surface* img = LoadSvgFitting(files[i], cell);
    if (!img) {
      std::printf("  [FAILED: %s]\n", IMG_GetError());
      ++failures;
      FillRect(sheet, cx + pad, cy + pad, cell, cell, 200, 40, 40);
    } else {
      std::printf("  %dx%d\n", img->w, img->h);
      SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
      SDL_Rect dst{cx + pad + (cell - img->w) / 2, cy + pad + (cell - img->h) / 2, img->w, img->h};
      SDL_BlitSurface(img, nullptr, sheet, &dst);
      SDL_FreeSurface(img);
    }
    if (labels) {
      FillRect(sheet, cx + 2, cy + cell + 2 * pad, cellW - 4, labelH - 2, 235, 235, 240);
      const auto lines = WrapLabel(name, static_cast<size_t>((cellW - 8) / 6));
      for (size_t l = 0; l < lines.size(); ++l)
        DrawText(sheet, cx + 4, cy + cell + 2 * pad + 3 + static_cast<int>(l) * 9, lines[l], 1);
    } else {
      DrawText(sheet, cx + 2, cy + 2, std::to_string(i), 1);
    }
  }

  const int rc = IMG_SavePNG(sheet, outPath.c_str());
  if (rc != 0) std::fprintf(stderr, "IMG_SavePNG: %s\n", IMG_GetError());
  else std::printf("wrote %s: %zu images, %d failed, %dx%d px\n", outPath.c_str(), files.size(), failures, sheet->w, sheet->h);
  SDL_FreeSurface(sheet);
  IMG_Quit();
  SDL_Quit();
  return rc == 0 && failures == 0 ? 0 : 1;
}
