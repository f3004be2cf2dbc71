// Resampling and format changes of textures: the row-and-column resampler gives the pixels that
// sampling each target pixel by itself gives, and a format change keeps every pixel. Copies
// share their pixels until either side changes them.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>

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

// Every way of changing pixels, on either side of a copy: the other side keeps its pixels.
TEST(TextureCopy, SharesThePixelsUntilEitherSideChangesThem) {
  const std::pair<const char*, std::function<void(Texture&)>> changes[] = {
      {"setPixel32",
       [](Texture& t) {
         t.setPixel32(1, 1, {1, 2, 3, 4});
       }},
      {"setPixels32",
       [](Texture& t) {
         t.setPixels32(0, 0, 2, 1, {Color32{9, 9, 9, 9}, Color32{8, 8, 8, 8}});
       }},
      {"fill",
       [](Texture& t) {
         t.fill({5, 5, 5, 5});
       }},
      {"mutableData", [](Texture& t) { t.mutableData()[0] ^= 0xff; }},
      {"scale", [](Texture& t) { t.scale(3, 2); }},
      {"reinitialize", [](Texture& t) { t.reinitialize(2, 2); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    for (const bool changeTheCopy : {false, true}) {
      Texture original = noise(6, 5, TextureFormat::RGBA32, 4);
      const std::vector<uint8_t> before = original.data();
      Texture copy(original);
      EXPECT_NE(copy.id(), original.id());
      EXPECT_EQ(copy.data().data(), original.data().data());  // nothing copied yet
      Texture& changed = changeTheCopy ? copy : original;
      const Texture& kept = changeTheCopy ? original : copy;
      const uint64_t version = changed.version();
      change(changed);
      EXPECT_GT(changed.version(), version);
      EXPECT_NE(changed.data(), before);
      EXPECT_EQ(kept.data(), before);
      EXPECT_EQ(kept.width(), 6);
    }
  }
}

// A copy read on another thread while the original is changed on this one (ASan and the
// sanitizers see any sharing of a buffer being written).
TEST(TextureCopy, ACopyReadOnAnotherThreadKeepsItsPixelsWhileTheOriginalChanges) {
  Texture original = noise(64, 64, TextureFormat::RGBA32, 5);
  const std::vector<uint8_t> before = original.data();
  auto copy = std::make_shared<const Texture>(original);
  bool same = true;
  std::thread reader([copy, &before, &same] {
    for (int i = 0; i < 50; ++i)
      same = same && copy->data() == before;
  });
  for (int i = 0; i < 50; ++i)
    original.setPixel32(i, i, {static_cast<uint8_t>(i), 0, 0, 255});
  copy.reset();
  reader.join();
  EXPECT_TRUE(same);
  EXPECT_EQ(original.getPixel32(7, 7), Color32(7, 0, 0, 255));
}

}  // namespace
}  // namespace cb
