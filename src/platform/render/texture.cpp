#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace cb {
namespace {
std::atomic<uint64_t> gNextId{1};
std::atomic<Texture::ReleaseHook> gReleaseHook{nullptr};

int wrapIndex(int i, int n, WrapMode mode) {
  if (mode == WrapMode::Repeat) {
    const int m = i % n;
    return m < 0 ? m + n : m;
  }
  return std::clamp(i, 0, n - 1);
}
}  // namespace

int bytesPerPixel(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
      return 4;
    case TextureFormat::RGB24:
      return 3;
    case TextureFormat::Alpha8:
      return 1;
  }
  return 4;
}

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), id_(gNextId++) {
  data_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                   static_cast<size_t>(bytesPerPixel(format_)),
               0);
}

Texture::Texture(const Texture& o)
    : width_(o.width_),
      height_(o.height_),
      format_(o.format_),
      filter_(o.filter_),
      wrap_(o.wrap_),
      data_(o.data_),
      name_(o.name_),
      id_(gNextId++) {}

Texture::~Texture() {
  if (auto hook = gReleaseHook.load()) hook(id_);
}

std::shared_ptr<Texture> Texture::create(int width, int height, TextureFormat format) {
  return std::make_shared<Texture>(width, height, format);
}

void Texture::setReleaseHook(ReleaseHook hook) {
  gReleaseHook.store(hook);
}

Color32 Texture::read(size_t off) const {
  const uint8_t* p = data_.data() + off;
  switch (format_) {
    case TextureFormat::RGBA32:
      return {p[0], p[1], p[2], p[3]};
    case TextureFormat::ARGB32:
      return {p[1], p[2], p[3], p[0]};
    case TextureFormat::RGB24:
      return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8:
      return {255, 255, 255, p[0]};
  }
  return {};
}

void Texture::write(size_t off, Color32 c) {
  uint8_t* p = data_.data() + off;
  switch (format_) {
    case TextureFormat::RGBA32:
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      break;
    case TextureFormat::ARGB32:
      p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b;
      break;
    case TextureFormat::RGB24:
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      break;
    case TextureFormat::Alpha8:
      p[0] = c.a;
      break;
  }
}

Color32 Texture::getPixel32(int x, int y) const {
  return read(offset(wrapIndex(x, width_, wrap_), wrapIndex(y, height_, wrap_)));
}

void Texture::setPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  write(offset(x, y), c);
  touch();
}

Color Texture::getPixelBilinear(float u, float v) const {
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const Color c00 = getPixel(x0, y0), c10 = getPixel(x0 + 1, y0);
  const Color c01 = getPixel(x0, y0 + 1), c11 = getPixel(x0 + 1, y0 + 1);
  auto lerp = [](const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t};
  };
  return lerp(lerp(c00, c10, tx), lerp(c01, c11, tx), ty);
}

std::vector<Color32> Texture::getPixels32() const {
  return getPixels32(0, 0, width_, height_);
}

bool Texture::setPixels32(const std::vector<Color32>& pixels) {
  return setPixels32(0, 0, width_, height_, pixels);
}

std::vector<Color32> Texture::getPixels32(int x, int y, int w, int h) const {
  std::vector<Color32> out;
  if (w <= 0 || h <= 0) return out;
  out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      out.push_back(getPixel32(x + i, y + j));
  return out;
}

bool Texture::setPixels32(int x, int y, int w, int h, const std::vector<Color32>& pixels) {
  if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) ||
      x < 0 || y < 0 || x + w > width_ || y + h > height_)
    return false;
  size_t k = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      write(offset(x + i, y + j), pixels[k++]);
  touch();
  return true;
}

void Texture::fill(Color32 c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      write(offset(x, y), c);
  touch();
}

void Texture::reinitialize(int width, int height) {
  reinitialize(width, height, format_);
}

void Texture::reinitialize(int width, int height, TextureFormat format) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  format_ = format;
  data_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                   static_cast<size_t>(bytesPerPixel(format_)),
               0);
  touch();
}

void Texture::scale(int width, int height, FilterMode filter) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  Texture src(*this);
  src.setWrapMode(WrapMode::Clamp);
  reinitialize(width, height, format_);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
      if (filter == FilterMode::Bilinear) {
        write(offset(x, y), src.getPixelBilinear(u, v).to32());
      } else {
        write(offset(x, y), src.getPixel32(static_cast<int>(u * static_cast<float>(src.width_)),
                                           static_cast<int>(v * static_cast<float>(src.height_))));
      }
    }
  }
  touch();
}

}  // namespace cb
