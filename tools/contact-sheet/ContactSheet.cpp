// contact-sheet RESOURCES_DIR OUT.png [cellSize]
// contact-sheet --stages RESOURCES_DIR OUT.png [cellSize]
//
// Walks RESOURCES_DIR/{Game,Fx,UI,Map,Avatars} for .svg files, rasterises each one with the
// same loader the game uses (SDL2_image / nanosvg) at the given cell size with its aspect kept,
// and lays them out on a checkered grey sheet with the resource path under each cell.
//
// --stages draws only the blockers and layers that have stages (Game/Marshmallow1..5, Ice and
// Ice2, ...: a name and the same name with the next number), one row each, at the size of a HUD
// goal icon (48 by default), and compares every stage with the next: a player glancing at the
// goal must tell them apart, so a pair that differs in too few pixels fails the run.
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
#include <utility>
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

// ---------------------------------------------------------------- stage pairs

// A blocker's stages in order: Game/Ice, Game/Ice2 or Game/Cupcake1 ... Game/Cupcake5.
struct StageFamily {
  std::string stem;
  std::vector<fs::path> files;
};

// Splits "Cupcake3" into ("Cupcake", 3); a name without a trailing number is stage 1 ("Ice").
std::pair<std::string, int> SplitStage(const std::string& name) {
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == name.size() || digits == 0) return {name, 1};
  return {name.substr(0, digits), std::atoi(name.c_str() + digits)};
}

// Families of Game/ files whose stages run 1, 2, ... without a gap; single files are left out.
std::vector<StageFamily> FindStageFamilies(const fs::path& root) {
  std::vector<std::pair<std::string, int>> stages;
  const fs::path dir = root / "Game";
  if (!fs::exists(dir)) return {};
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".svg")
      stages.push_back(SplitStage(entry.path().stem().string()));
  std::sort(stages.begin(), stages.end());
  std::vector<StageFamily> families;
  for (size_t i = 0; i < stages.size();) {
    size_t end = i;
    while (end < stages.size() && stages[end].first == stages[i].first) ++end;
    StageFamily family{stages[i].first, {}};
    for (size_t k = i; k < end && stages[k].second == static_cast<int>(k - i) + 1; ++k) {
      // The first stage may be named without its number (Ice for Ice1).
      const std::string file = (k == i && !fs::exists(dir / (family.stem + "1.svg"))) ? family.stem : family.stem + std::to_string(stages[k].second);
      family.files.push_back(dir / (file + ".svg"));
    }
    if (family.files.size() >= 2) families.push_back(std::move(family));
    i = end;
  }
  return families;
}

// The image as the HUD shows it: centred in a cell x cell square over a flat grey, as luma 0..255.
std::vector<int> LumaOverGrey(SDL_Surface* img, int cell) {
  const int grey = 128;
  std::vector<int> luma(static_cast<size_t>(cell) * cell, grey);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return luma;
  const int ox = (cell - rgba->w) / 2;
  const int oy = (cell - rgba->h) / 2;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
      const int own = (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
      const int cx = x + ox;
      const int cy = y + oy;
      if (cx >= 0 && cy >= 0 && cx < cell && cy < cell)
        luma[static_cast<size_t>(cy) * cell + cx] = (own * p[3] + grey * (255 - p[3])) / 255;
    }
  SDL_FreeSurface(rgba);
  return luma;
}

// Share of the square's pixels whose brightness differs plainly between two stages: colour alone
// is not enough (a colour-blind player, a dim screen), so only luma counts.
double PlainlyDifferentShare(const std::vector<int>& a, const std::vector<int>& b) {
  const int plainStep = 32;
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::abs(a[i] - b[i]) >= plainStep) ++differing;
  return a.empty() ? 0.0 : static_cast<double>(differing) / static_cast<double>(a.size());
}

int DrawStages(const fs::path& root, const std::string& outPath, int cell) {
  // At 48 px, 6% of the square is 138 pixels, about one layer's band across the icon. Pairs that
  // read as one at a glance measured under it (thin and thick ice 3.5%, a fifth marshmallow layer
  // 4.6%, a cupcake's top tiers 3.7% and 5.1%); pairs anyone tells apart measure 7% and more.
  const double kLeastShare = 0.06;
  const auto families = FindStageFamilies(root);
  if (families.empty()) {
    std::fprintf(stderr, "no blockers with stages under %s/Game\n", root.string().c_str());
    return 1;
  }
  size_t longest = 0;
  size_t widest = 0;
  for (const auto& f : families) {
    longest = std::max(longest, f.files.size());
    widest = std::max(widest, f.stem.size());
  }
  const int pad = 8;
  const int labelW = static_cast<int>(widest) * 6 + 2 * pad;
  const int cellW = cell + 2 * pad;
  const int cellH = cell + 2 * pad + 10;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, labelW + static_cast<int>(longest) * cellW,
                                                      static_cast<int>(families.size()) * cellH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!sheet) {
    std::fprintf(stderr, "cannot create sheet: %s\n", SDL_GetError());
    return 1;
  }
  FillRect(sheet, 0, 0, sheet->w, sheet->h, 235, 235, 240);
  int failures = 0;
  for (size_t row = 0; row < families.size(); ++row) {
    const auto& family = families[row];
    const int y = static_cast<int>(row) * cellH;
    DrawText(sheet, pad, y + pad + cell / 2 - 3, family.stem, 1);
    std::vector<int> previous;
    for (size_t k = 0; k < family.files.size(); ++k) {
      const int x = labelW + static_cast<int>(k) * cellW;
      FillRect(sheet, x + pad, y + pad, cell, cell, 128, 128, 128);
      DrawText(sheet, x + pad + cell / 2 - 3, y + cell + 2 * pad, std::to_string(k + 1), 1);
      SDL_Surface* img = LoadSvgFitting(family.files[k], cell);
      if (!img) {
        std::printf("%s: cannot be read: %s\n", family.files[k].string().c_str(), IMG_GetError());
        ++failures;
        FillRect(sheet, x + pad, y + pad, cell, cell, 200, 40, 40);
        previous.clear();
        continue;
      }
      SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
      SDL_Rect dst{x + pad + (cell - img->w) / 2, y + pad + (cell - img->h) / 2, img->w, img->h};
      SDL_BlitSurface(img, nullptr, sheet, &dst);
      auto luma = LumaOverGrey(img, cell);
      SDL_FreeSurface(img);
      if (!previous.empty()) {
        const double share = PlainlyDifferentShare(previous, luma);
        const bool alike = share < kLeastShare;
        std::printf("Game/%s stage %zu -> %zu: %.1f%% of the pixels differ plainly%s\n", family.stem.c_str(), k, k + 1,
                    share * 100.0, alike ? " (too alike: a player cannot tell them apart at a glance)" : "");
        if (alike) {
          ++failures;
          FillRect(sheet, x + 2, y + 2, cellW - 4, 3, 220, 30, 30);
        }
      }
      previous = std::move(luma);
    }
  }
  const int rc = IMG_SavePNG(sheet, outPath.c_str());
  if (rc != 0) std::fprintf(stderr, "IMG_SavePNG: %s\n", IMG_GetError());
  SDL_FreeSurface(sheet);
  return rc == 0 && failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--stages") == 0) {
    if (SDL_Init(0) != 0) {
      std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
      return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const int rc = DrawStages(argv[2], argv[3], argc > 4 ? std::max(16, std::atoi(argv[4])) : 48);
    IMG_Quit();
    SDL_Quit();
    return rc;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s RESOURCES_DIR OUT.png [cellSize]\n       %s --stages RESOURCES_DIR OUT.png [cellSize]\n", argv[0], argv[0]);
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
