// What the tests of redo compare: the records of the undo stack, every field, and the pixels
// of the screen as rendered.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "drawing/drawer_main.h"
#include "platform/core/world.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"

namespace cb {

// Writes the fields of a record into one string, so that records compare as text and a failed test
// prints both sides. Objects are written as addresses: equal text means the very same object, and
// such strings can be compared only within one run. Floating-point fields carry the stream's
// default six significant digits.
inline std::string describeRecord(const UndoStackObject& r) {
  std::ostringstream o;
  const auto v3 = [&](Vec3 v) { o << v.x << ',' << v.y << ',' << v.z << ' '; };
  o << static_cast<int>(r.action) << ' ' << static_cast<const void*>(r.undoObject.get()) << ' ';
  o << r.prevColor.r << ',' << r.prevColor.g << ',' << r.prevColor.b << ',' << r.prevColor.a << ' ';
  o << r.firstPartOfLineName << ' ' << r.numberOffLines << ' ' << r.mandalaPointsUndoCounter << ' '
    << r.isMirrorPencil << ' ';
  v3(r.prevPosition);
  v3(r.containerScale);
  o << r.containerSize.x << ',' << r.containerSize.y << ' ';
  v3(r.flipXY);
  o << r.prevRotationZ << ' ' << r.sortingOrder << ' ' << r.font << ' ' << r.fontStyle << ' '
    << r.text << ' ' << r.isNonLatin << ' '
    << static_cast<const void*>(r.chosenFontMotherBackgroundImage.get());
  return o.str();
}

inline std::vector<std::string> describeRecords(const DrawerMain& dm) {
  std::vector<std::string> out;
  for (const UndoStackObject& r : dm.undoStack())
    out.push_back(describeRecord(r));
  return out;
}

// The whole screen, rendered now.
inline std::vector<Color32> screenPixels(World& w, GraphicsDevice& device) {
  // Rendering comes first, so the pixels read back show the world as it is now and not an earlier
  // frame.
  device.renderFrame(w);
  auto shot = Texture::create(w.screen().width, w.screen().height, TextureFormat::RGBA32);
  device.readPixels(nullptr, {0, 0, w.screen().width, w.screen().height}, *shot, 0, 0);
  return shot->getPixels32();
}

// Counts a pixel once however many channels differ, and ignores alpha. Images of different size
// give -1, which cannot be mistaken for a match of 0.
inline int pixelsDiffering(const std::vector<Color32>& a, const std::vector<Color32>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    n += (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) ? 1 : 0;
  return n;
}

}  // namespace cb
