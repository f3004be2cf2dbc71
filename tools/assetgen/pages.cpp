/*
 * Turns page drawing functions into PNG files at a chosen pixel size. A name is looked up in a
 * registry built once from the pattern and picture pages, and the function found is then run under
 * a scale that maps design units to pixels. Full pages stay transparent and have their tiny gaps
 * inked over before they are written, while thumbnails are painted on white and skip that step.
 * Path sampling and stroking helpers serve the page drawings themselves.
 */
#include "pages.h"

#include <cmath>

#include "canvas.h"

namespace cb::assetgen {

namespace {
const std::vector<PageDef>& registry() {
  static const std::vector<PageDef> all = [] {
    std::vector<PageDef> v;
    addPatternPages(v);
    addPicturePages(v);
    return v;
  }();
  return all;
}

// The scale is set before drawing, so line widths are in design units too and shrink with the
// page.
void drawPage(cairo_t* cr, PageDraw draw, double scale) {
  cairo_scale(cr, scale, scale);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  draw(cr);
}
}  // namespace

PageDraw findPage(std::string_view name) {
  for (const PageDef& p : registry()) {
    if (p.name == name) return p.draw;
  }
  return nullptr;
}

void ink(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Flattens the curve to straight pieces and walks along them. The current path is not part of what
// cairo_save keeps, so a path the caller has begun is lost.
std::vector<Pt> samplePath(cairo_t* cr, const std::function<void()>& build, int count) {
  cairo_save(cr);
  cairo_new_path(cr);
  build();
  cairo_path_t* path = cairo_copy_path_flat(cr);
  cairo_new_path(cr);
  cairo_restore(cr);
  std::vector<Pt> poly;
  bool started = false;
  for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
    const cairo_path_data_t* d = &path->data[i];
    if (d->header.type == CAIRO_PATH_MOVE_TO) {
      // A second move-to starts another sub-path. Cairo also adds one after a close, which ends
      // the loop here as well.
      if (started) break;
      started = true;
      poly.push_back({d[1].point.x, d[1].point.y});
    } else if (d->header.type == CAIRO_PATH_LINE_TO) {
      poly.push_back({d[1].point.x, d[1].point.y});
    } else if (d->header.type == CAIRO_PATH_CLOSE_PATH && !poly.empty()) {
      poly.push_back(poly.front());
    }
  }
  cairo_path_destroy(path);
  std::vector<Pt> out;
  if (poly.size() < 2 || count <= 0) return out;
  double total = 0;
  for (size_t i = 1; i < poly.size(); ++i) {
    total += std::hypot(poly[i].x - poly[i - 1].x, poly[i].y - poly[i - 1].y);
  }
  double step = total / count;
  // Starting half a step in keeps the first and last points of a closed path from meeting: length
  // 100 with count 4 gives 12.5, 37.5, 62.5 and 87.5.
  double target = step * 0.5, walked = 0;
  size_t seg = 1;
  for (int k = 0; k < count; ++k, target += step) {
    while (seg < poly.size()) {
      double len = std::hypot(poly[seg].x - poly[seg - 1].x, poly[seg].y - poly[seg - 1].y);
      // The last segment takes whatever target remains, so rounding in the summed lengths cannot
      // lose a point.
      if (walked + len >= target || seg + 1 == poly.size()) {
        double t = len > 0 ? (target - walked) / len : 0;
        t = std::fmin(std::fmax(t, 0.0), 1.0);
        out.push_back({poly[seg - 1].x + (poly[seg].x - poly[seg - 1].x) * t,
                       poly[seg - 1].y + (poly[seg].y - poly[seg - 1].y) * t});
        break;
      }
      walked += len;
      ++seg;
    }
  }
  return out;
}

// Flood-fills each open region and blackens those under maxArea pixels. It expects 32-bit pixels
// with alpha in the top byte.
void inkSlivers(cairo_surface_t* surface, int maxArea) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  auto px = [&](int i) -> uint32_t& {
    return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(i / w) * stride)[i % w];
  };
  // 0 open, 1 line, 2 visited. Alpha above 15 reads as line once composited on white.
  std::vector<unsigned char> state(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; ++i)
    state[i] = (px(i) >> 24) > 15 ? 1 : 0;
  std::vector<int> stack, members;
  for (int start = 0; start < w * h; ++start) {
    if (state[start]) continue;
    // Marked when pushed, not when popped, so no pixel enters the stack twice.
    state[start] = 2;
    stack.push_back(start);
    members.clear();
    bool edge = false;
    while (!stack.empty()) {
      int p = stack.back();
      stack.pop_back();
      members.push_back(p);
      int x = p % w, y = p / w;
      // Border pixels are not expanded, which keeps the four neighbour indices inside the image
      // and stops p + 1 from wrapping to the next row.
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
        edge = true;
        continue;
      }
      for (int q : {p + 1, p - 1, p + w, p - w}) {
        if (!state[q]) {
          state[q] = 2;
          stack.push_back(q);
        }
      }
    }
    if (!edge && static_cast<int>(members.size()) < maxArea) {
      // The sliver and the soft line edges around it become solid ink.
      for (int p : members) {
        int x = p % w, y = p / w;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) {
              px((y + dy) * w + x + dx) = 0xFF000000u;
            }
          }
        }
      }
    }
  }
  cairo_surface_mark_dirty(surface);
}

// For longSide 480 the scale is 0.46875, the width 360 and the sliver limit 61 pixels; at 1024 the
// limit is 280.
Picture renderPage(PageDraw draw, int longSide) {
  double scale = longSide / kPageH;
  int w = static_cast<int>(std::lround(kPageW * scale));
  Picture pic = makePicture(w, longSide);
  drawPage(pic.cr.get(), draw, scale);
  // Where two lines nearly meet they leave slivers too small to tap: ink them in.
  inkSlivers(pic.surface.get(), static_cast<int>(scale * scale * 280));
  return pic;
}

bool writePage(PageDraw draw, int longSide, const std::filesystem::path& file) {
  Picture pic = renderPage(draw, longSide);
  return writePng(pic.surface.get(), file);
}

bool writePageThumbnail(PageDraw draw, int height, const std::filesystem::path& file) {
  double scale = height / kPageH;
  int w = static_cast<int>(std::lround(kPageW * scale));
  Picture pic = makePicture(w, height);
  cairo_t* cr = pic.cr.get();
  // On this opaque ground inkSlivers would find nothing, since it tells lines from gaps by alpha.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  drawPage(cr, draw, scale);
  return writePng(pic.surface.get(), file);
}

}  // namespace cb::assetgen
