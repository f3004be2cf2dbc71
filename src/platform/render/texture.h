// CPU-side textures. The pixels here are authoritative; the renderer makes a GPU copy when
// version() changes. Rows run from the bottom row up (row 0 is the bottom), as the canvas
// arrays of the app do.
//
// A copy shares the pixels until either side changes them, so a copy taken for another thread
// costs nothing on this one. A change to pixels still shared moves them to a buffer of their own
// first: a reference from data() taken before a change may then no longer be this texture's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace cb {

enum class TextureFormat {
  RGBA32,  // bytes R, G, B, A
  ARGB32,  // bytes A, R, G, B
  RGB24,   // bytes R, G, B (alpha reads as 1)
  Alpha8,  // byte A (colour reads as white)
};
int bytesPerPixel(TextureFormat f);

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  ~Texture();
  // Shares the pixels (see above); a texture of its own (a new id).
  Texture(const Texture& o);
  // Takes the pixels; the new texture is a texture of its own (a new id).
  Texture(Texture&& o) noexcept;
  Texture& operator=(const Texture&) = delete;
  static std::shared_ptr<Texture> create(int width, int height,
                                         TextureFormat format = TextureFormat::RGBA32);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  FilterMode filterMode() const { return filter_; }
  void setFilterMode(FilterMode f) {
    filter_ = f;
    touch();
  }
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode w) {
    wrap_ = w;
    touch();
  }

  // Raw bytes in the texture's format, bottom row first.
  const std::vector<uint8_t>& data() const { return *data_; }
  std::vector<uint8_t>& mutableData() {
    touch();
    unshare();
    return *data_;
  }

  Color32 getPixel32(int x, int y) const;  // outside: clamped or wrapped by the wrap mode
  Color getPixel(int x, int y) const { return getPixel32(x, y).toColor(); }
  void setPixel32(int x, int y, Color32 c);  // outside: ignored
  void setPixel(int x, int y, Color c) { setPixel32(x, y, c.to32()); }
  // u, v in 0..1 over the whole texture, bilinear between pixel centres.
  Color getPixelBilinear(float u, float v) const;
  std::vector<Color32> getPixels32() const;
  // Needs width × height entries; a wrong count changes nothing and answers false.
  bool setPixels32(const std::vector<Color32>& pixels);
  std::vector<Color32> getPixels32(int x, int y, int w, int h) const;
  bool setPixels32(int x, int y, int w, int h, const std::vector<Color32>& pixels);
  void fill(Color32 c);

  // New size (and format), pixels cleared to transparent black.
  void reinitialize(int width, int height);
  void reinitialize(int width, int height, TextureFormat format);
  // Resamples the picture to a new size in place.
  void scale(int width, int height, FilterMode filter = FilterMode::Bilinear);
  // The same resampling into a new texture; this one stays as it is (and may be read by
  // another thread meanwhile).
  Texture scaled(int width, int height, FilterMode filter = FilterMode::Bilinear) const;
  // The same pixels in another format, as getPixel32 and setPixel32 would move them.
  Texture converted(TextureFormat format) const;

  // Marks the pixels as changed (the GPU copy is renewed before the next draw).
  void apply() { touch(); }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  // The renderer registers this to free its GPU copies when a texture goes.
  using ReleaseHook = void (*)(uint64_t id);
  static void setReleaseHook(ReleaseHook hook);

 private:
  void touch() { ++version_; }
  // Before a change: pixels that a copy still reads get a buffer of this texture's own.
  void unshare();
  size_t offset(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
           static_cast<size_t>(bytesPerPixel(format_));
  }
  Color32 read(size_t off) const;
  void write(size_t off, Color32 c);

  int width_, height_;
  TextureFormat format_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Clamp;
  std::shared_ptr<std::vector<uint8_t>> data_;
  std::string name_;
  uint64_t id_;
  uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace cb
