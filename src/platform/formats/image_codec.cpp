#include "platform/formats/image_codec.h"

// clang-format off
#include <png.h>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace cb {
namespace {

// Every decode first lands here: 8-bit RGBA, top row first.
struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

std::string sizeText(uint64_t w, uint64_t h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

bool sideOk(uint64_t w, uint64_t h) {
  return w >= 1 && h >= 1 && w <= static_cast<uint64_t>(kMaxImageSide) &&
         h <= static_cast<uint64_t>(kMaxImageSide);
}

std::string tooLarge(uint64_t w, uint64_t h) {
  return "the picture is " + sizeText(w, h) + ", larger than the limit of " +
         sizeText(kMaxImageSide, kMaxImageSide);
}

// The size a picture of w × h takes to fit within maxW × maxH, keeping its aspect; its own size
// when it fits already or when there is no limit (0).
void fitSize(int w, int h, int maxW, int maxH, int& outW, int& outH) {
  outW = w;
  outH = h;
  if (maxW <= 0 || maxH <= 0 || (w <= maxW && h <= maxH)) return;
  const double s = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
  outW = std::clamp(static_cast<int>(std::lround(w * s)), 1, w);
  outH = std::clamp(static_cast<int>(std::lround(h * s)), 1, h);
}

// Takes decoded rows (8-bit RGBA, top first) one at a time and keeps them at the size asked
// for: each kept pixel is the mean of the block of source pixels it covers. Only one source row
// and one row of sums live besides the result, so a large picture is never held whole.
class Shrinker {
 public:
  Shrinker(int maxW, int maxH) : maxW_(maxW), maxH_(maxH) {}

  // The size the result will have for a picture of w × h.
  void target(int w, int h, int& outW, int& outH) const { fitSize(w, h, maxW_, maxH_, outW, outH); }

  // Rows of srcW × srcH come next (a decoder may have shrunk them already); the result is
  // outW × outH, no larger than the rows.
  void begin(int srcW, int srcH, int outW, int outH, Rgba& out) {
    srcW_ = srcW;
    srcH_ = srcH;
    outW = std::min(outW, srcW);
    outH = std::min(outH, srcH);
    out_ = &out;
    out.width = outW;
    out.height = outH;
    out.pixels.assign(size_t(outW) * size_t(outH) * 4, 0);
    y_ = 0;
    if (outW == srcW && outH == srcH) return;
    sums_.assign(size_t(outW) * 4, 0);
    binOfX_.resize(size_t(srcW));
    columns_.assign(size_t(outW), 0);
    for (int x = 0; x < srcW; ++x) {
      binOfX_[size_t(x)] = static_cast<int>(int64_t{x} * outW / srcW);
      ++columns_[size_t(binOfX_[size_t(x)])];
    }
  }

  void row(const uint8_t* rgba) {
    Rgba& out = *out_;
    if (y_ >= srcH_) return;
    if (out.width == srcW_ && out.height == srcH_) {
      std::memcpy(out.pixels.data() + size_t(y_) * size_t(srcW_) * 4, rgba, size_t(srcW_) * 4);
      ++y_;
      return;
    }
    const int bin = static_cast<int>(int64_t{y_} * out.height / srcH_);
    for (int x = 0; x < srcW_; ++x) {
      uint64_t* sum = &sums_[size_t(binOfX_[size_t(x)]) * 4];
      const uint8_t* p = rgba + size_t(x) * 4;
      sum[0] += p[0];
      sum[1] += p[1];
      sum[2] += p[2];
      sum[3] += p[3];
    }
    ++rowsInBin_;
    ++y_;
    const bool last = y_ == srcH_ || static_cast<int>(int64_t{y_} * out.height / srcH_) != bin;
    if (last) flush(bin);
  }

 private:
  void flush(int bin) {
    Rgba& out = *out_;
    uint8_t* dst = out.pixels.data() + size_t(bin) * size_t(out.width) * 4;
    for (size_t ox = 0; ox < size_t(out.width); ++ox) {
      const uint64_t n = uint64_t(columns_[ox]) * uint64_t(rowsInBin_);
      for (size_t c = 0; c < 4; ++c) {
        uint64_t& sum = sums_[ox * 4 + c];
        dst[ox * 4 + c] = static_cast<uint8_t>((sum + n / 2) / n);
        sum = 0;
      }
    }
    rowsInBin_ = 0;
  }

  int maxW_, maxH_;
  int srcW_ = 0, srcH_ = 0, y_ = 0, rowsInBin_ = 0;
  Rgba* out_ = nullptr;
  std::vector<uint64_t> sums_;
  std::vector<int> binOfX_;
  std::vector<uint32_t> columns_;
};

// ---- PNG reading ----
constexpr size_t kPngMessage = 200;

// State lives outside the function that calls setjmp, so nothing it touches can be clobbered
// by the jump back.
struct PngRead {
  std::span<const uint8_t> in;
  size_t pos = 0;
  char message[kPngMessage] = {};
  Rgba* out = nullptr;
  Shrinker* shrink = nullptr;
  std::vector<uint8_t> whole;  // an interlaced picture, which arrives in passes
  std::vector<png_bytep> rows;
};

// The error pointer is a message buffer of kPngMessage chars.
void pngError(png_structp png, png_const_charp msg) {
  auto* message = static_cast<char*>(png_get_error_ptr(png));
  std::snprintf(message, kPngMessage, "%s", msg ? msg : "PNG error");
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

void pngReadData(png_structp png, png_bytep out, size_t n) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  if (r->in.size() - r->pos < n) png_error(png, "truncated data");
  std::memcpy(out, r->in.data() + r->pos, n);
  r->pos += n;
}

bool runPngRead(png_structp png, png_infop info, PngRead& r) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Our own limit below gives the size in its message; libpng's would only say "Invalid IHDR".
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  if (!sideOk(w, h)) {
    // No string may be alive across the jump out of png_error.
    char message[kPngMessage];
    std::snprintf(
        message, sizeof message, "the picture is %lu x %lu, larger than the limit of %d x %d",
        static_cast<unsigned long>(w), static_cast<unsigned long>(h), kMaxImageSide, kMaxImageSide);
    png_error(png, message);
  }
  // Deflate shrinks by at most about 1032:1, so a file much smaller than its pixels cannot
  // hold them: refuse before allocating for a lying header.
  const uint64_t channels = png_get_channels(png, info);
  const uint64_t packed =
      uint64_t{h} * ((uint64_t{w} * channels * static_cast<uint64_t>(depth) + 7) / 8);
  if (packed > uint64_t{r.in.size()} * 1032 + 1024) png_error(png, "truncated data");

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (hasTrns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTrns)
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{w} * 4) png_error(png, "unexpected row layout");

  int outW = 0, outH = 0;
  r.shrink->target(static_cast<int>(w), static_cast<int>(h), outW, outH);
  r.shrink->begin(static_cast<int>(w), static_cast<int>(h), outW, outH, *r.out);
  if (passes > 1) {
    // The passes fill in every row again and again, so the picture is held whole once: in the
    // result itself when it keeps its size.
    const bool keep = outW == static_cast<int>(w) && outH == static_cast<int>(h);
    if (!keep) r.whole.resize(size_t{w} * size_t{h} * 4);
    uint8_t* base = keep ? r.out->pixels.data() : r.whole.data();
    r.rows.resize(h);
    for (size_t y = 0; y < h; ++y)
      r.rows[y] = base + y * size_t{w} * 4;
    png_read_image(png, r.rows.data());
    if (!keep) {
      for (size_t y = 0; y < h; ++y)
        r.shrink->row(r.rows[y]);
      std::vector<uint8_t>().swap(r.whole);
    }
  } else {
    r.whole.resize(size_t{w} * 4);
    for (size_t y = 0; y < h; ++y) {
      png_read_row(png, r.whole.data(), nullptr);
      r.shrink->row(r.whole.data());
    }
  }
  // Reading on to IEND refuses a file that was cut short after its pixel data.
  png_read_end(png, nullptr);
  return true;
}

bool decodePng(std::span<const uint8_t> bytes, Rgba& out, Shrinker& shrink, std::string* error) {
  // libpng allocates a chunk's declared length before reading it, so a tiny file could ask
  // for gigabytes: refuse a chunk that runs past the end of the file first.
  for (size_t at = 8; at <= bytes.size() && bytes.size() - at >= 12;) {
    const size_t length = size_t{bytes[at]} << 24 | size_t{bytes[at + 1]} << 16 |
                          size_t{bytes[at + 2]} << 8 | size_t{bytes[at + 3]};
    if (length > bytes.size() - at - 12) return fail(error, "PNG: truncated data");
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) break;
    at += 12 + length;
  }
  PngRead r;
  r.in = bytes;
  r.out = &out;
  r.shrink = &shrink;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, r.message, pngError, pngWarning);
  if (!png) return fail(error, "PNG: out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail(error, "PNG: out of memory");
  }
  png_set_read_fn(png, &r, pngReadData);
  bool ok = false;
  try {
    ok = runPngRead(png, info, r);
  } catch (const std::bad_alloc&) {
    std::snprintf(r.message, sizeof r.message, "out of memory");
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return fail(error, std::string("PNG: ") + r.message);
  return true;
}

// ---- JPEG ----
struct JpegError {
  jpeg_error_mgr mgr;  // first, so the library's pointer converts back
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegErrorExit(j_common_ptr c) {
  auto* e = reinterpret_cast<JpegError*>(c->err);
  (*c->err->format_message)(c, e->message);
  std::longjmp(e->jump, 1);
}
// Warnings mean damaged data (a cut-off file among them): refuse the image.
void jpegEmit(j_common_ptr c, int level) {
  if (level < 0) jpegErrorExit(c);
}

JpegError& setUpJpegError(JpegError& e) {
  jpeg_std_error(&e.mgr);
  e.mgr.error_exit = jpegErrorExit;
  e.mgr.emit_message = jpegEmit;
  e.message[0] = '\0';
  return e;
}

struct JpegRead {
  jpeg_decompress_struct cinfo{};
  JpegError err{};
  bool created = false;
  std::span<const uint8_t> in;
  Rgba* out = nullptr;
  Shrinker* shrink = nullptr;
  std::vector<uint8_t> row;
};

bool runJpegRead(JpegRead& s) {
  s.cinfo.err = &setUpJpegError(s.err).mgr;
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  s.created = true;
  jpeg_mem_src(&s.cinfo, s.in.data(), static_cast<unsigned long>(s.in.size()));
  jpeg_read_header(&s.cinfo, TRUE);
  const uint64_t w = s.cinfo.image_width, h = s.cinfo.image_height;
  if (!sideOk(w, h)) {
    std::snprintf(s.err.message, sizeof s.err.message, "%s", tooLarge(w, h).c_str());
    return false;
  }
  // Every 8 × 8 block of the full-resolution component costs at least one bit.
  if (w * h > uint64_t{s.in.size()} * 512 + 65536) {
    std::snprintf(s.err.message, sizeof s.err.message, "truncated data");
    return false;
  }
  const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
  s.cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  int outW = 0, outH = 0;
  s.shrink->target(static_cast<int>(w), static_cast<int>(h), outW, outH);
  // The decoder itself can shrink by 2, 4 or 8, far cheaper than decoding in full: take the
  // largest step that still leaves at least the size wanted.
  for (unsigned denom : {8u, 4u, 2u}) {
    s.cinfo.scale_num = 1;
    s.cinfo.scale_denom = denom;
    jpeg_calc_output_dimensions(&s.cinfo);
    if (s.cinfo.output_width >= static_cast<JDIMENSION>(outW) &&
        s.cinfo.output_height >= static_cast<JDIMENSION>(outH))
      break;
    s.cinfo.scale_denom = 1;
  }
  jpeg_start_decompress(&s.cinfo);
  if (s.cinfo.output_components != 4) {
    std::snprintf(s.err.message, sizeof s.err.message, "unexpected colour layout");
    return false;
  }
  const size_t rw = s.cinfo.output_width;
  s.shrink->begin(static_cast<int>(rw), static_cast<int>(s.cinfo.output_height), outW, outH,
                  *s.out);
  s.row.resize(rw * 4);
  // Adobe writes CMYK inverted; others plain.
  const bool inverted = s.cinfo.saw_Adobe_marker;
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    JSAMPROW row = s.row.data();
    jpeg_read_scanlines(&s.cinfo, &row, 1);
    if (cmyk) {
      for (size_t i = 0; i < s.row.size(); i += 4) {
        uint8_t* p = &s.row[i];
        int c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          y = 255 - y;
          k = 255 - k;
        }
        p[0] = static_cast<uint8_t>(c * k / 255);
        p[1] = static_cast<uint8_t>(m * k / 255);
        p[2] = static_cast<uint8_t>(y * k / 255);
        p[3] = 255;
      }
    }
    s.shrink->row(s.row.data());
  }
  // Reading on to the end marker refuses a file that was cut short (a warning, see jpegEmit).
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

bool decodeJpeg(std::span<const uint8_t> bytes, Rgba& out, Shrinker& shrink, std::string* error) {
  JpegRead s;
  s.in = bytes;
  s.out = &out;
  s.shrink = &shrink;
  bool ok = false;
  try {
    ok = runJpegRead(s);
  } catch (const std::bad_alloc&) {
    std::snprintf(s.err.message, sizeof s.err.message, "out of memory");
  }
  if (s.created) jpeg_destroy_decompress(&s.cinfo);
  if (!ok) return fail(error, std::string("JPEG: ") + s.err.message);
  return true;
}

bool decodeRgba(std::span<const uint8_t> bytes, Rgba& out, std::string* error, int maxW = 0,
                int maxH = 0) {
  Shrinker shrink(maxW, maxH);
  switch (detectImageType(bytes)) {
    case ImageFileType::Png:
      return decodePng(bytes, out, shrink, error);
    case ImageFileType::Jpeg:
      return decodeJpeg(bytes, out, shrink, error);
    case ImageFileType::Unknown:
      break;
  }
  return fail(error, bytes.empty() ? "no image data" : "not a PNG or JPEG image");
}

// Top-first RGBA into the texture's own layout, bottom row first.
void storeInto(const Rgba& img, Texture& t) {
  const size_t w = static_cast<size_t>(img.width), h = static_cast<size_t>(img.height);
  const TextureFormat f = t.format();
  const size_t bpp = static_cast<size_t>(bytesPerPixel(f));
  std::vector<uint8_t>& dst = t.mutableData();
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* s = img.pixels.data() + (h - 1 - y) * w * 4;
    uint8_t* d = dst.data() + y * w * bpp;
    switch (f) {
      case TextureFormat::RGBA32:
        std::memcpy(d, s, w * 4);
        break;
      case TextureFormat::ARGB32:
        for (size_t x = 0; x < w; ++x, s += 4, d += 4) {
          d[0] = s[3];
          d[1] = s[0];
          d[2] = s[1];
          d[3] = s[2];
        }
        break;
      case TextureFormat::RGB24:
        for (size_t x = 0; x < w; ++x, s += 4, d += 3) {
          d[0] = s[0];
          d[1] = s[1];
          d[2] = s[2];
        }
        break;
      case TextureFormat::Alpha8:
        for (size_t x = 0; x < w; ++x, s += 4)
          d[x] = s[3];
        break;
    }
  }
}

// ---- PNG writing ----
struct PngWrite {
  std::vector<uint8_t> out;
  char message[kPngMessage] = {};
};

void pngWriteData(png_structp png, png_bytep data, size_t n) {
  auto* w = static_cast<PngWrite*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    w->out.insert(w->out.end(), data, data + n);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) png_error(png, "out of memory");
}
void pngFlush(png_structp) {}

struct PngRows {
  const Texture* tex = nullptr;
  PngFilters filters = PngFilters::Adaptive;
  std::vector<uint8_t> converted;  // Alpha8 as white RGBA
};

bool runPngWrite(png_structp png, png_infop info, PngRows& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  const Texture& t = *rows.tex;
  const size_t w = static_cast<size_t>(t.width()), h = static_cast<size_t>(t.height());
  const bool rgb = t.format() == TextureFormat::RGB24;
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Files stay on the device: favour speed over the last few percent of size.
  png_set_compression_level(png, 3);
  if (rows.filters == PngFilters::None) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_write_info(png, info);
  if (t.format() == TextureFormat::ARGB32) png_set_swap_alpha(png);
  const uint8_t* base = t.data().data();
  size_t stride = w * static_cast<size_t>(bytesPerPixel(t.format()));
  if (t.format() == TextureFormat::Alpha8) {
    rows.converted.resize(w * h * 4);
    for (size_t i = 0; i < w * h; ++i) {
      std::memset(&rows.converted[i * 4], 255, 3);
      rows.converted[i * 4 + 3] = t.data()[i];
    }
    base = rows.converted.data();
    stride = w * 4;
  }
  for (size_t y = 0; y < h; ++y)
    png_write_row(png, base + (h - 1 - y) * stride);
  png_write_end(png, nullptr);
  return true;
}

// ---- JPEG writing ----
struct JpegWrite {
  jpeg_compress_struct cinfo{};
  JpegError err{};
  bool created = false;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const Texture* tex = nullptr;
  int quality = 75;
  std::vector<uint8_t> converted;  // Alpha8 as white RGB
};

bool runJpegWrite(JpegWrite& s) {
  s.cinfo.err = &setUpJpegError(s.err).mgr;
  if (setjmp(s.err.jump)) return false;
  jpeg_create_compress(&s.cinfo);
  s.created = true;
  jpeg_mem_dest(&s.cinfo, &s.buffer, &s.size);
  const Texture& t = *s.tex;
  const size_t w = static_cast<size_t>(t.width()), h = static_cast<size_t>(t.height());
  s.cinfo.image_width = static_cast<JDIMENSION>(w);
  s.cinfo.image_height = static_cast<JDIMENSION>(h);
  const uint8_t* base = t.data().data();
  size_t stride = w * static_cast<size_t>(bytesPerPixel(t.format()));
  switch (t.format()) {
    case TextureFormat::RGBA32:
      s.cinfo.in_color_space = JCS_EXT_RGBA;
      s.cinfo.input_components = 4;
      break;
    case TextureFormat::ARGB32:
      s.cinfo.in_color_space = JCS_EXT_ARGB;
      s.cinfo.input_components = 4;
      break;
    case TextureFormat::RGB24:
      s.cinfo.in_color_space = JCS_RGB;
      s.cinfo.input_components = 3;
      break;
    case TextureFormat::Alpha8:
      // The colour of an alpha texture reads as white.
      s.converted.assign(w * h * 3, 255);
      base = s.converted.data();
      stride = w * 3;
      s.cinfo.in_color_space = JCS_RGB;
      s.cinfo.input_components = 3;
      break;
  }
  jpeg_set_defaults(&s.cinfo);
  jpeg_set_quality(&s.cinfo, s.quality, TRUE);
  jpeg_start_compress(&s.cinfo, TRUE);
  while (s.cinfo.next_scanline < s.cinfo.image_height) {
    // The library only reads the rows it is handed.
    JSAMPROW row = const_cast<uint8_t*>(base + (h - 1 - s.cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&s.cinfo, &row, 1);
  }
  jpeg_finish_compress(&s.cinfo);
  return true;
}

}  // namespace

ImageFileType detectImageType(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return ImageFileType::Png;
  if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
    return ImageFileType::Jpeg;
  return ImageFileType::Unknown;
}

TexturePtr decodeImage(std::span<const uint8_t> bytes, TextureFormat format, std::string* error) {
  return decodeImageFitting(bytes, 0, 0, format, error);
}

TexturePtr decodeImageFitting(std::span<const uint8_t> bytes, int maxWidth, int maxHeight,
                              TextureFormat format, std::string* error) {
  Rgba img;
  if (!decodeRgba(bytes, img, error, maxWidth, maxHeight)) return nullptr;
  try {
    auto t = Texture::create(img.width, img.height, format);
    if (format == TextureFormat::RGBA32) {
      // Same layout but for the row order: flip in place and hand the buffer over.
      const size_t stride = size_t(img.width) * 4;
      for (size_t top = 0, bottom = size_t(img.height) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(img.pixels.begin() + static_cast<std::ptrdiff_t>(top * stride),
                         img.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * stride),
                         img.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * stride));
      t->mutableData() = std::move(img.pixels);
    } else {
      storeInto(img, *t);
    }
    return t;
  } catch (const std::bad_alloc&) {
    fail(error, "out of memory");
    return nullptr;
  }
}

bool decodeImageInto(Texture& texture, std::span<const uint8_t> bytes, std::string* error) {
  Rgba img;
  if (!decodeRgba(bytes, img, error)) return false;
  try {
    texture.reinitialize(img.width, img.height);
    storeInto(img, texture);
    return true;
  } catch (const std::bad_alloc&) {
    return fail(error, "out of memory");
  }
}

std::vector<uint8_t> encodePng(const Texture& texture, PngFilters filters) {
  PngWrite w;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, w.message, pngError, pngWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  png_set_write_fn(png, &w, pngWriteData, pngFlush);
  PngRows rows;
  rows.tex = &texture;
  rows.filters = filters;
  bool ok = false;
  try {
    ok = runPngWrite(png, info, rows);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  if (!ok) return {};
  return std::move(w.out);
}

std::vector<uint8_t> encodeJpeg(const Texture& texture, int quality) {
  JpegWrite s;
  s.tex = &texture;
  s.quality = std::clamp(quality, 1, 100);
  bool ok = false;
  try {
    ok = runJpegWrite(s);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (s.created) jpeg_destroy_compress(&s.cinfo);
  std::vector<uint8_t> out;
  if (ok && s.buffer) out.assign(s.buffer, s.buffer + s.size);
  std::free(s.buffer);
  return out;
}

}  // namespace cb
