// A picture of the user's as a colouring page: clean line art as the page loader takes it
// (dark lines on white, or lines in the alpha), or a photo or a scan turned into line art by
// edge detection. Pages hold their lines in the alpha of white, as the shipped pages do.
#pragma once

#include "platform/render/texture.h"

namespace cb {

class LineArtConverter {
 public:
  enum class Kind { LineArt, Photo };

  // Clean line art is mostly background with few mid-tones and no colour: an opaque picture
  // of dark lines on white, or a transparent one whose visible pixels are lines of one tone.
  // Anything else (shades, colour, a grey paper, a cut-out photo) is a photo.
  static Kind Classify(const Texture& picture);

  // Line art into the page form (Alpha8): the alpha when the picture has any transparency,
  // else the darkness of each pixel.
  static TexturePtr FromLineArt(const Texture& picture);

  // A photo into the page form: the outlines of the blurred picture (the strongest gradient of
  // its colour channels, thinned to ridges and kept by hysteresis), small specks dropped,
  // drawn as lines thick enough that a fill stays within them. `detail` runs from 0 (the main
  // outlines only) to 1 (fine detail).
  static TexturePtr FromPhoto(const Texture& picture, float detail);
  static constexpr float kDefaultDetail = 0.5f;

  // The page as a picture to look at: its lines in black on white, as the canvas shows them.
  static TexturePtr Preview(const Texture& page);
};

}  // namespace cb
