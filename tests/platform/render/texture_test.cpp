// Resampling and format changes of textures: the row-and-column resampler gives the pixels that
// sampling each target pixel by itself gives, and a format change keeps every pixel.
#include <gtest/gtest.h>

#include <random>

#include "platform/render/texture.h"

namespace cb {
namespace {

Texture noise(int w, int h, TextureFormat f, unsigned seed) {
  Texture t(w, h, f);
  std::mt19937 rng(seed);
  for (uint8_t& b : t.mutableData())
    b = static_cast<uint8_t>(rng());
  return t;
}

// Each target pixel sampled at its centre on its own.
Texture sampledOneByOne(const Texture& src, int w, int h, FilterMode filter) {
  Texture clamped(src);
  clamped.setWrapMode(WrapMode::Clamp);
  Texture out(w, h, src.format());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      out.setPixel32(
          x, y,
          filter == FilterMode::Bilinear
              ? clamped.getPixelBilinear(u, v).to32()
              : clamped.getPixel32(static_cast<int>(u * static_cast<float>(src.width())),
                                   static_cast<int>(v * static_cast<float>(src.height()))));
    }
  return out;
}

TEST(TextureScale, TheResampledPixelsAreThoseOfSamplingEachPixelAlone) {
  struct Case {
    int w, h, toW, toH;
    TextureFormat format;
  };
  const Case cases[] = {
      {1080, 1536, 540, 768, TextureFormat::ARGB32},  // the gallery picture of a canvas
      {1081, 1537, 540, 768, TextureFormat::RGBA32},  // an odd canvas
      {37, 23, 90, 61, TextureFormat::RGB24},         // larger
      {64, 64, 1, 1, TextureFormat::Alpha8},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Texture src = noise(c.w, c.h, c.format, seed++);
    for (const FilterMode f : {FilterMode::Bilinear, FilterMode::Point}) {
      const Texture want = sampledOneByOne(src, c.toW, c.toH, f);
      const Texture got = src.scaled(c.toW, c.toH, f);
      EXPECT_EQ(got.width(), c.toW);
      EXPECT_EQ(got.height(), c.toH);
      EXPECT_TRUE(got.data() == want.data());
      Texture inPlace(src);
      inPlace.scale(c.toW, c.toH, f);
      EXPECT_TRUE(inPlace.data() == want.data());
    }
  }
}

TEST(TextureScale, AFormatChangeKeepsEveryPixel) {
  const Texture src = noise(13, 7, TextureFormat::RGBA32, 9);
  for (const TextureFormat f : {TextureFormat::ARGB32, TextureFormat::RGBA32}) {
    const Texture got = src.converted(f);
    ASSERT_EQ(got.format(), f);
    EXPECT_EQ(got.getPixels32(), src.getPixels32());
  }
  // A moved texture takes the pixels; what is left is a 1 × 1 texture.
  Texture from = noise(5, 4, TextureFormat::ARGB32, 3);
  const std::vector<uint8_t> bytes = from.data();
  const Texture to(std::move(from));
  EXPECT_EQ(to.data(), bytes);
  EXPECT_EQ(from.width(), 1);  // NOLINT(bugprone-use-after-move): left valid on purpose
  EXPECT_EQ(from.data().size(), 4u);
}

}  // namespace
}  // namespace cb
