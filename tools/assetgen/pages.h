// Colouring pages: line art drawn in a 768 x 1024 design space, black strokes on transparent.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace cb::assetgen {

constexpr double kPageW = 768;
constexpr double kPageH = 1024;
// Stroke widths in design units: 9 keeps lines above 4 px in the 480 set and 9 px in the 1024 set.
constexpr double kLine = 9;
constexpr double kBold = 12;

using PageDraw = void (*)(cairo_t*);
struct PageDef {
  std::string_view name;
  PageDraw draw;
};

// Every page drawn, shipped and retired, looked up by name.
PageDraw findPage(std::string_view name);

void addPatternPages(std::vector<PageDef>& out);
void addPicturePages(std::vector<PageDef>& out);

// Page helpers shared by the page files.
void ink(cairo_t* cr, double width = kLine);
// Points spread evenly by length along the path `build` makes (its first sub-path only).
std::vector<Pt> samplePath(cairo_t* cr, const std::function<void()>& build, int count);

// Draws the page into a picture whose long side is `longSide` pixels; false on a write error.
Picture renderPage(PageDraw draw, int longSide);
bool writePage(PageDraw draw, int longSide, const std::filesystem::path& file);
// Thumbnail for the index: lines on white, `height` pixels high.
bool writePageThumbnail(PageDraw draw, int height, const std::filesystem::path& file);

}  // namespace cb::assetgen
