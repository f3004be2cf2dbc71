#include "platform/formats/image_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cb {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- a tiny PNG writer of our own, so the decoder is checked against files it did not make ----
void put32(Bytes& b, uint32_t v) {
  // PNG integers are big-endian, so the top byte goes first: 0x01020304 is appended as 1, 2, 3, 4.
  // The counter must be signed, since the loop ends when it reaches -8.
  for (int s = 24; s >= 0; s -= 8)
    b.push_back(static_cast<uint8_t>(v >> s));
}
// The length field counts the data alone, while the CRC covers the four type letters and the data.
// An empty IEND is therefore a length of 0, the type and a CRC over four bytes.
void chunk(Bytes& out, const char* type, const Bytes& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  put32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// Nothing checks the rows against width, height and depth. Tests use that to claim a huge picture
// over a few bytes of data.
struct PngDesc {
  uint32_t width, height;
  uint8_t depth, colorType;
  std::vector<Bytes> rows;  // packed sample bytes, top row first, without the filter byte
  Bytes palette, trns;
};

Bytes makePng(const PngDesc& s) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Bytes ihdr;
  put32(ihdr, s.width);
  put32(ihdr, s.height);
  // The three zeros are the compression, filter and interlace methods. Files made here are never
  // interlaced, which is why the interlaced cases further down read theirs from disk.
  ihdr.insert(ihdr.end(), {s.depth, s.colorType, 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  // PNG wants the palette before tRNS and both before IDAT. An empty vector leaves its chunk out
  // altogether, which differs from writing one of length 0.
  if (!s.palette.empty()) chunk(out, "PLTE", s.palette);
  if (!s.trns.empty()) chunk(out, "tRNS", s.trns);
  Bytes raw;
  for (const Bytes& r : s.rows) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), r.begin(), r.end());
  }
  // compressBound gives the worst-case size. compress then overwrites len with the size really
  // used, and the resize cuts off the unused tail before it could end up inside IDAT.
  uLongf len = compressBound(static_cast<uLong>(raw.size()));
  Bytes z(len);
  compress(z.data(), &len, raw.data(), static_cast<uLong>(raw.size()));
  z.resize(len);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

// ---- and a JPEG writer straight on libjpeg, rows top first ----
Bytes makeJpeg(int w, int h, int components, J_COLOR_SPACE space, const Bytes& topFirst) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // jpeg_create_compress needs the error handler in place already, as it may report through it.
  // The standard handler ends the process on a fatal error, so there is no failure path here.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  // With buf null, libjpeg allocates the output itself and may move it as it grows. The pointer
  // and size are final only after jpeg_finish_compress, and the caller releases the memory with
  // free.
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = components;
  c.in_color_space = space;
  // The defaults are derived from in_color_space, so that must be set first; the quality comes
  // after because this call would reset it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  jpeg_start_compress(&c, TRUE);
  // libjpeg takes rows through non-const pointers, hence the copy of the const input.
  Bytes rows = topFirst;
  while (c.next_scanline < c.image_height) {
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and selects the row.
    // At 16 pixels of 3 components, row 2 starts at byte 96.
    JSAMPROW row = rows.data() + c.next_scanline * static_cast<size_t>(w * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(buf, buf + size);
  std::free(buf);
  return out;
}

// Top half one colour, bottom half another, top first.
Bytes halves(int w, int h, const Bytes& top, const Bytes& bottom) {
  // The length of the colours sets the components per pixel: 3 bytes for RGB, 4 for CMYK. With an
  // odd height the middle row goes to the bottom colour, as h / 2 rounds down.
  Bytes out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Bytes& c = y < h / 2 ? top : bottom;
      out.insert(out.end(), c.begin(), c.end());
    }
  return out;
}

bool near(Color32 a, Color32 b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

// Each column and row gets its own colour, so swapped or mirrored axes show up. Row 0 is opaque
// and alpha falls by 60 a row: 255, 195, 135, 75. Larger coordinates wrap in the cast, for example
// x = 7 gives red 280 - 256 = 24. Channels the format lacks are lost in setPixel32, so the texture
// holds what an exact round trip can return.
TexturePtr pattern(int w, int h, TextureFormat f) {
  auto t = Texture::create(w, h, f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel32(
          x, y,
          Color32(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 50),
                  static_cast<uint8_t>(200 - x * 10), static_cast<uint8_t>(255 - y * 60)));
  return t;
}

}  // namespace

TEST(ImageCodec, PngRowsComeOutBottomFirst) {
  // 2 × 2 RGBA: top row red, transparent green; bottom row blue, white.
  const Bytes png = makePng(
      {2, 2, 8, 6, {{255, 0, 0, 255, 0, 255, 0, 0}, {0, 0, 255, 255, 255, 255, 255, 128}}, {}, {}});
  auto t = decodeImage(png);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 2);
  // The file's first row is expected at y = 1. Four different pixels also expose a left-right
  // mirror, and the transparent green must keep its colour although its alpha is 0.
  EXPECT_EQ(t->getPixel32(0, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(t->getPixel32(1, 1), Color32(0, 255, 0, 0));
  EXPECT_EQ(t->getPixel32(0, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(t->getPixel32(1, 0), Color32(255, 255, 255, 128));
}

TEST(ImageCodec, PngVariantsBecomeRgba) {
  struct Case {
    const char* name;
    PngDesc png;
    Color32 left, right;  // the one row's two pixels
  };
  // Samples are packed from the high bit down: 0x80 at one bit is 1 then 0, so white then black,
  // and 0x40 at two bits is index 1 then 0. Sixteen-bit samples shrink to eight, 0x8000 becoming
  // 128. For grey, tRNS names one 16-bit value to make transparent, here 7; for a palette it lists
  // alphas by index, and entries past its end stay opaque.
  const Case cases[] = {
      {"grey 8", {2, 1, 8, 0, {{0, 200}}, {}, {}}, {0, 0, 0, 255}, {200, 200, 200, 255}},
      {"grey 1-bit", {2, 1, 1, 0, {{0x80}}, {}, {}}, {255, 255, 255, 255}, {0, 0, 0, 255}},
      {"grey 16",
       {2, 1, 16, 0, {{0xff, 0xff, 0x80, 0x00}}, {}, {}},
       {255, 255, 255, 255},
       {128, 128, 128, 255}},
      {"grey + alpha",
       {2, 1, 8, 4, {{10, 20, 30, 40}}, {}, {}},
       {10, 10, 10, 20},
       {30, 30, 30, 40}},
      {"grey + tRNS", {2, 1, 8, 0, {{7, 9}}, {}, {0, 7}}, {7, 7, 7, 0}, {9, 9, 9, 255}},
      {"palette + tRNS",
       {2, 1, 8, 3, {{0, 1}}, {10, 20, 30, 40, 50, 60}, {128}},
       {10, 20, 30, 128},
       {40, 50, 60, 255}},
      {"palette 2-bit",
       {2, 1, 2, 3, {{0x40}}, {1, 2, 3, 4, 5, 6}, {}},
       {4, 5, 6, 255},
       {1, 2, 3, 255}},
      {"rgb 8", {2, 1, 8, 2, {{1, 2, 3, 4, 5, 6}}, {}, {}}, {1, 2, 3, 255}, {4, 5, 6, 255}},
      {"rgba 16",
       {2,
        1,
        16,
        6,
        {{0xff, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0, 0xff, 0xff, 0, 0, 0xff, 0xff}},
        {},
        {}},
       {255, 0, 16, 128},
       {0, 255, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    auto t = decodeImage(makePng(c.png), TextureFormat::RGBA32, &err);
    ASSERT_TRUE(t) << err;
    EXPECT_EQ(t->getPixel32(0, 0), c.left);
    EXPECT_EQ(t->getPixel32(1, 0), c.right);
  }
}

TEST(ImageCodec, DecodesIntoEachTextureFormat) {
  const Bytes png = makePng({1, 1, 8, 6, {{10, 20, 30, 40}}, {}, {}});
  struct Case {
    TextureFormat f;
    Bytes raw;
  };
  // Comparing raw bytes pins the channel order in memory, which getPixel32 would hide. RGB24 drops
  // the alpha of 40, and Alpha8 keeps nothing else.
  const Case cases[] = {{TextureFormat::RGBA32, {10, 20, 30, 40}},
                        {TextureFormat::ARGB32, {40, 10, 20, 30}},
                        {TextureFormat::RGB24, {10, 20, 30}},
                        {TextureFormat::Alpha8, {40}}};
  for (const Case& c : cases) {
    auto t = decodeImage(png, c.f);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->format(), c.f);
    EXPECT_EQ(t->data(), c.raw) << bytesPerPixel(c.f);
  }
}

TEST(ImageCodec, PngEncodeRoundTripsEveryFormatWithEitherFilter) {
  for (PngFilters filters : {PngFilters::Adaptive, PngFilters::None})
    for (TextureFormat f : {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGB24,
                            TextureFormat::Alpha8}) {
      SCOPED_TRACE(bytesPerPixel(f));
      auto src = pattern(5, 4, f);
      const Bytes png = encodePng(*src, filters);
      ASSERT_EQ(detectImageType(png), ImageFileType::Png);
      auto back = decodeImage(png, f);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->width(), 5);
      EXPECT_EQ(back->height(), 4);
      EXPECT_EQ(back->data(), src->data());
    }
}

TEST(ImageCodec, JpegRowsComeOutBottomFirstAndEncodeKeepsThem) {
  const Bytes red = {255, 0, 0}, blue = {0, 0, 255};
  const Bytes jpg = makeJpeg(16, 16, 3, JCS_RGB, halves(16, 16, red, blue));
  auto t = decodeImage(jpg);
  ASSERT_TRUE(t);
  // Both samples lie far from the colour edge between rows 7 and 8, where JPEG ringing would spoil
  // them. The second pass below allows 12 instead of 8 because the picture has then been
  // compressed twice.
  EXPECT_TRUE(near(t->getPixel32(4, 0), Color32(0, 0, 255), 8));   // bottom
  EXPECT_TRUE(near(t->getPixel32(4, 15), Color32(255, 0, 0), 8));  // top

  // Our encoder, read back by the decoder just checked.
  auto again = decodeImage(encodeJpeg(*t, 95));
  ASSERT_TRUE(again);
  EXPECT_TRUE(near(again->getPixel32(4, 0), Color32(0, 0, 255), 12));
  EXPECT_TRUE(near(again->getPixel32(4, 15), Color32(255, 0, 0), 12));
}

TEST(ImageCodec, JpegGreyAndCmykBecomeRgb) {
  auto grey = decodeImage(makeJpeg(8, 8, 1, JCS_GRAYSCALE, Bytes(64, 100)));
  ASSERT_TRUE(grey);
  EXPECT_TRUE(near(grey->getPixel32(3, 3), Color32(100, 100, 100), 2));

  // libjpeg marks CMYK files the Adobe way, with the ink stored inverted: cyan is 0, 255, 255, 255.
  const Bytes cyan = {0, 255, 255, 255};
  // Stored cyan 0 times stored black 255, over 255, gives red 0; the other two inks give 255.
  // Reading the inks as not inverted would give a far darker result.
  auto cmyk = decodeImage(makeJpeg(8, 8, 4, JCS_CMYK, halves(8, 8, cyan, cyan)));
  ASSERT_TRUE(cmyk);
  EXPECT_TRUE(near(cmyk->getPixel32(3, 3), Color32(0, 255, 255), 8));
}

TEST(ImageCodec, JpegQualityIsClampedAndMatters) {
  auto t = pattern(16, 16, TextureFormat::RGBA32);
  // Equal bytes, not just similar pictures, show that -5 is treated as 1 and 1000 as 100. This
  // relies on the encoder giving the same output for the same input.
  EXPECT_EQ(encodeJpeg(*t, -5), encodeJpeg(*t, 1));
  EXPECT_EQ(encodeJpeg(*t, 1000), encodeJpeg(*t, 100));
  EXPECT_LT(encodeJpeg(*t, 10).size(), encodeJpeg(*t, 100).size());
  // Alpha is dropped: the decoded picture is opaque.
  auto back = decodeImage(encodeJpeg(*t, 90));
  ASSERT_TRUE(back);
  // The source pixel in row 3 has alpha 255 - 180 = 75, so 255 here can only come from the alpha
  // being dropped.
  EXPECT_EQ(back->getPixel32(0, 3).a, 255);
}

TEST(ImageCodec, BadInputAnswersNothing) {
  const Bytes png = encodePng(*pattern(7, 5, TextureFormat::RGBA32));
  const Bytes jpg = encodeJpeg(*pattern(7, 5, TextureFormat::RGBA32), 80);
  // Every cut-off prefix of a good file, for both formats.
  for (const Bytes* full : {&png, &jpg})
    for (size_t n = 0; n < full->size(); ++n) {
      // A fresh string for each prefix keeps one message from hiding a missing one later. The loop
      // starts at the empty file and stops one byte short of the whole one.
      std::string err;
      EXPECT_FALSE(decodeImage(std::span(full->data(), n), TextureFormat::RGBA32, &err)) << n;
      EXPECT_FALSE(err.empty());
    }

  Bytes badCrc = png;
  // The signature takes 8 bytes, the length and type 8 more and the IHDR data 13, so the CRC
  // occupies bytes 29 to 32.
  badCrc[30] ^= 0xff;  // inside IHDR's CRC
  Bytes flipped = jpg;
  // The last two bytes, the end marker, are kept: the file still ends like a whole JPEG, and the
  // damage before it must be noticed.
  for (size_t i = flipped.size() / 2; i < flipped.size() - 2; ++i)
    flipped[i] = 0xff;

  // The too-wide picture has its full row of data, so its size is the one thing wrong with it. A
  // side of 16000 is within the limit of 16384, so that file has to fail for want of data instead.
  const Bytes cases[] = {
      {},
      {1, 2, 3, 4, 5, 6, 7, 8, 9},
      badCrc,
      flipped,
      // Larger than the cap.
      makePng({kMaxImageSide + 1, 1, 8, 0, {Bytes(kMaxImageSide + 1, 0)}, {}, {}}),
      // A header that claims 16000 × 16000 over a few bytes of data.
      makePng({16000, 16000, 8, 6, {Bytes(16, 0)}, {}, {}}),
  };
  for (const Bytes& c : cases)
    EXPECT_FALSE(decodeImage(c)) << c.size();
}

// A picture larger than wanted comes out at the fitting size, each pixel the mean of the block
// of the full picture it covers; one that fits already comes out as decodeImage gives it.
TEST(ImageCodec, FittingDecodeAveragesDownToTheSizeAsked) {
  // The largest values are 47 * 5 = 235 and 23 * 10 = 230, so the ramps never wrap. A sudden jump
  // would cost JPEG far more accuracy than the tolerance of 6 allows.
  auto smooth = Texture::create(48, 24, TextureFormat::RGBA32);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x)
      smooth->setPixel32(x, y,
                         {static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 10), 128, 255});
  Bytes stripes;  // one-pixel black and white columns: nearest sampling would give black or white
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 48; ++x)
      stripes.insert(stripes.end(), 3, static_cast<uint8_t>(x % 2 ? 255 : 0));
  std::vector<Bytes> stripeRows;
  for (int y = 0; y < 24; ++y)
    stripeRows.emplace_back(stripes.begin() + y * 48 * 3, stripes.begin() + (y + 1) * 48 * 3);
  std::ifstream seed(std::string(CB_FIXTURE_DIR) + "/../../fuzz/seeds/image_decode/interlaced.png",
                     std::ios::binary);
  const Bytes interlaced((std::istreambuf_iterator<char>(seed)), std::istreambuf_iterator<char>());
  // A missing file reads as empty, so this stops the test before an absent seed looks like a
  // decoder failure.
  ASSERT_FALSE(interlaced.empty());

  struct Case {
    const char* name;
    Bytes file;
    // The result keeps its proportions inside the maxW by maxH box. A 48 x 24 picture in 12 x 100
    // is bound by its width and shrinks by 4 to 12 x 6; in 16 x 16 it shrinks by 3, which
    // libjpeg's scaling in eighths cannot express.
    int maxW, maxH, wantW, wantH, tolerance;
  } cases[] = {
      {"png", encodePng(*smooth), 12, 100, 12, 6, 1},
      {"png stripes", makePng({48, 24, 8, 2, stripeRows, {}, {}}), 24, 12, 24, 12, 1},
      {"jpeg, shrunk by the decoder", encodeJpeg(*smooth, 100), 12, 6, 12, 6, 6},
      {"jpeg, by a step it cannot take", encodeJpeg(*smooth, 100), 16, 16, 16, 8, 6},
      {"interlaced png", interlaced, 3, 3, 3, 3, 1},
      {"interlaced png that fits", interlaced, 9, 9, 9, 9, 0},
      {"fits already", encodePng(*smooth), 48, 24, 48, 24, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference is the full decode of the same file rather than the source texture, so JPEG
    // loss common to both decodes does not count against the tolerance.
    const TexturePtr full = decodeImage(c.file);
    ASSERT_TRUE(full);
    std::string err;
    const TexturePtr fit = decodeImageFitting(c.file, c.maxW, c.maxH, TextureFormat::RGBA32, &err);
    ASSERT_TRUE(fit) << err;
    ASSERT_EQ(fit->width(), c.wantW);
    ASSERT_EQ(fit->height(), c.wantH);
    // Works for whole-number ratios, which new cases must keep. A picture that fits already has 1
    // x 1 blocks, and with tolerance 0 that demands equality with decodeImage.
    const int bw = full->width() / c.wantW, bh = full->height() / c.wantH;
    for (int y = 0; y < c.wantH; ++y)
      for (int x = 0; x < c.wantW; ++x) {
        int sum[4] = {};
        for (int j = 0; j < bh; ++j)
          for (int i = 0; i < bw; ++i) {
            const Color32 p = full->getPixel32(x * bw + i, y * bh + j);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
            sum[3] += p.a;
          }
        const int n = bw * bh;
        // Adding n / 2 rounds to nearest. A 2 x 2 block of stripes sums to 510, and (510 + 2) / 4
        // is 128 where plain division would give 127.
        const Color32 mean(
            static_cast<uint8_t>((sum[0] + n / 2) / n), static_cast<uint8_t>((sum[1] + n / 2) / n),
            static_cast<uint8_t>((sum[2] + n / 2) / n), static_cast<uint8_t>((sum[3] + n / 2) / n));
        ASSERT_TRUE(near(fit->getPixel32(x, y), mean, c.tolerance)) << x << ", " << y;
      }
  }
}

// Sides past the limit are refused with the size and the limit, by both decoders.
TEST(ImageCodec, TooLargeNamesTheSizeAndTheLimit) {
  const Bytes png = makePng({20000, 20000, 8, 6, {Bytes(16, 0)}, {}, {}});
  Bytes jpg = encodeJpeg(*pattern(4, 4, TextureFormat::RGBA32), 80);
  // The frame header (after SOI and the JFIF segment) holds the height and width.
  for (size_t i = 2; i + 8 < jpg.size(); ++i)
    if (jpg[i] == 0xff && jpg[i + 1] == 0xc0) {
      // After the two marker bytes come two of length and one of precision, then height and width,
      // high byte first. 20000 is stored as 78, 32.
      jpg[i + 5] = 20000 >> 8;
      jpg[i + 6] = 20000 & 0xff;
      jpg[i + 7] = 20000 >> 8;
      jpg[i + 8] = 20000 & 0xff;
      break;
    }
  for (const Bytes* b : {&png, static_cast<const Bytes*>(&jpg)}) {
    std::string err;
    // The limit applies to the size the file claims, so asking for at most 1000 x 1000 does not
    // get a larger picture through.
    EXPECT_FALSE(decodeImageFitting(*b, 1000, 1000, TextureFormat::RGBA32, &err));
    EXPECT_NE(err.find("the picture is 20000 x 20000, larger than the limit of 16384 x 16384"),
              std::string::npos)
        << err;
  }
}

TEST(ImageCodec, DecodeIntoTakesTheImageSizeOrLeavesTheTexture) {
  Texture t(1, 1, TextureFormat::Alpha8);
  EXPECT_FALSE(decodeImageInto(t, Bytes{0x89, 'P'}));
  EXPECT_EQ(t.width(), 1);

  // Success replaces the size but keeps the texture's own format, so the RGBA picture arrives as
  // alpha alone. Row 2 of the pattern then holds 135.
  EXPECT_TRUE(decodeImageInto(t, encodePng(*pattern(6, 3, TextureFormat::RGBA32))));
  EXPECT_EQ(t.width(), 6);
  EXPECT_EQ(t.height(), 3);
  EXPECT_EQ(t.format(), TextureFormat::Alpha8);
  EXPECT_EQ(t.getPixel32(0, 2).a, 255 - 2 * 60);
}

}  // namespace cb
