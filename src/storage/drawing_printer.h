// "Print or PDF": a one-page PDF of the drawing, or of its empty page to colour on paper, kept
// in the pictures folder beside the gallery exports.
#pragma once

#include <string>

#include "platform/core/local_time.h"
#include "platform/render/texture.h"

namespace cb {

class Coloring;
class SaveLoad;

class DrawingPrinter {
 public:
  // "Coloring Book_hh-mm-ss_dd-MM-yy.pdf", the gallery export's pattern.
  static std::string FileName(SystemTime now);

  // The canvas as it shows, stamps and texts included, at the canvas's resolution.
  static TexturePtr CanvasPicture(SaveLoad& save);
  // The page's lines on white, as sharp as the page comes; nothing for a page without lines
  // or one whose lines are hidden (a mystery page).
  static TexturePtr EmptyPagePicture(const Coloring& coloring);
  // A saved drawing by its name in the data directory (its share picture, else its total);
  // nothing when it has neither.
  static TexturePtr SavedDrawingPicture(const std::string& drawingName);

  // Writes the picture's PDF, on the locale's paper, into the pictures folder's album of the
  // app. "" on success (`savedPath` gets the file), else what went wrong; a name taken gets
  // "-2", "-3", ... and no file is ever replaced.
  static std::string SavePdf(const Texture& picture, SystemTime now, std::string* savedPath);
};

}  // namespace cb
