/*
 * Draws one picture onto a single PDF page through cairo and returns the file as bytes in memory.
 * picturePdf first flattens the texture over white into a cairo image, then scales and centres
 * that image on a page sized by paperPoints, while appendBytes collects cairo's output. A failure
 * at any stage comes back as an empty vector with the reason in the optional error string. The
 * locale lookup is separate: its result is a paper size a caller can pass in.
 */
#include "platform/formats/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstring>

#include "platform/render/texture.h"

namespace cb {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// Room a home printer leaves unprinted, and a little more.
constexpr double kMarginMm = 12.0;

// Cairo may deliver the document in many pieces, so each one is appended; closure is the output
// vector and must outlive the surface.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PaperSize localePaperSize() {
  // A locale object of its own, so the process's locale stays as it is.
  locale_t loc = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return PaperSize::A4;
  // glibc answers these two as integers in the pointer's place.
  const auto widthMm =
      static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
  const auto heightMm =
      static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
  // The two sizes are plain integers by now, not pointers into the locale, so they stay valid
  // after it is freed.
  freelocale(loc);
  return widthMm == 216 && heightMm == 279 ? PaperSize::Letter : PaperSize::A4;
}

void paperPoints(PaperSize paper, double& width, double& height) {
  if (paper == PaperSize::Letter) {
    width = 8.5 * 72;
    height = 11 * 72;
  } else {
    width = 210 * kPointsPerMm;
    height = 297 * kPointsPerMm;
  }
}

const char* paperName(PaperSize paper) {
  return paper == PaperSize::Letter ? "Letter" : "A4";
}

std::vector<uint8_t> picturePdf(const Texture& picture, PaperSize paper, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return std::vector<uint8_t>();
  };
  const int w = picture.width(), h = picture.height();
  if (w <= 0 || h <= 0) return fail("the picture is empty");

  // RGB24 still uses 32 bits a pixel, with the top byte unused, which is why rows are written as
  // uint32_t. The stride comes from cairo and is in bytes.
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return fail("no memory for the picture");
  }
  // Direct pixel access has to sit between this flush and the mark_dirty below, or cairo may work
  // from stale contents.
  cairo_surface_flush(image);
  unsigned char* base = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // The texture's rows run bottom first; a page's from the top. Transparent parts show white,
  // as on paper.
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const Color32 c = picture.getPixel32(x, h - 1 - y);
      // Blends over white, with 127 added to round to nearest: black at alpha 128 gives (0 + 32385
      // + 127) / 255 = 127.
      const auto over = [&](uint8_t v) {
        return static_cast<uint32_t>((v * c.a + 255 * (255 - c.a) + 127) / 255);
      };
      row[x] = (over(c.r) << 16) | (over(c.g) << 8) | over(c.b);
    }
  }
  cairo_surface_mark_dirty(image);

  double pageW = 0, pageH = 0;
  paperPoints(paper, pageW, pageH);
  if (w > h) std::swap(pageW, pageH);
  std::vector<uint8_t> out;
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(appendBytes, &out, pageW, pageH);
  cairo_pdf_surface_restrict_to_version(pdf, CAIRO_PDF_VERSION_1_5);
  cairo_t* cr = cairo_create(pdf);
  const double margin = kMarginMm * kPointsPerMm;
  // The tighter side decides, so proportions hold. A 1000 x 1000 picture on A4 has about 527 by
  // 774 points to fill and gets scale 0.527.
  const double scale = std::min((pageW - 2 * margin) / w, (pageH - 2 * margin) / h);
  cairo_translate(cr, (pageW - w * scale) / 2, (pageH - h * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, image, 0, 0);
  // The picture goes in as its own pixels; a viewer or printer scales it.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_show_page(cr);
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes the rest of the file through appendBytes, so errors can still arise here. The
  // status is read after it and before the surface is destroyed.
  cairo_surface_finish(pdf);
  const cairo_status_t finished = cairo_surface_status(pdf);
  cairo_surface_destroy(pdf);
  cairo_surface_destroy(image);
  if (drawn != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(drawn));
  if (finished != CAIRO_STATUS_SUCCESS) return fail(cairo_status_to_string(finished));
  if (out.empty()) return fail("cairo wrote nothing");
  return out;
}

}  // namespace cb
