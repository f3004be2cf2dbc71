#include "storage/drawing_printer.h"

#include <cstdio>

#include "page/coloring.h"
#include "platform/core/log.h"
#include "platform/formats/pdf_document.h"
#include "platform/io/photo_gallery.h"
#include "platform/io/resources.h"
#include "storage/save_load.h"
#include "storage/veltro_io.h"

namespace cb {

std::string DrawingPrinter::FileName(SystemTime now) {
  std::string name = SaveLoad::GalleryFileName(now);
  return name.substr(0, name.size() - 4) + ".pdf";
}

TexturePtr DrawingPrinter::CanvasPicture(SaveLoad& save) {
  return save.CaptureCanvas();
}

TexturePtr DrawingPrinter::EmptyPagePicture(const Coloring& coloring) {
  const SpriteRenderer* page = coloring.kleurplaatRenderer.get();
  if (page == nullptr || !page->sprite() || !page->sprite()->texture) return nullptr;
  // A mystery page keeps its lines to itself.
  const ColoringPageTypes kind = coloring.CurrentType();
  if (kind == ColoringPageTypes::CleanMysteryPage || kind == ColoringPageTypes::LoadedMysteryPage)
    return nullptr;
  TexturePtr lines = page->sprite()->texture;
  // Small screens colour the 480 set; paper deserves the large one when the page has it.
  if (!coloring.Name().empty()) {
    for (const char* folder : {"ColoringPages/1024/", "DeprecatedColoringPages/1024/"}) {
      const std::string path = folder + coloring.Name();
      if (resources().exists(path)) {
        if (TexturePtr large = resources().texture(path)) lines = large;
        break;
      }
    }
  }
  // The canvas draws the lines black through their alpha: the same on white paper.
  auto out = Texture::create(lines->width(), lines->height(), TextureFormat::RGB24);
  for (int y = 0; y < lines->height(); ++y)
    for (int x = 0; x < lines->width(); ++x) {
      const uint8_t v = static_cast<uint8_t>(255 - lines->getPixel32(x, y).a);
      out->setPixel32(x, y, {v, v, v, 255});
    }
  out->apply();
  return out;
}

TexturePtr DrawingPrinter::SavedDrawingPicture(const std::string& drawingName) {
  if (!SaveLoad::IsSafeDrawingName(drawingName)) {
    logWarning("DrawingPrinter: not a drawing's name: " + drawingName);
    return nullptr;
  }
  // The share picture holds the stamps and texts at the canvas's resolution; the total is
  // stored at half size.
  for (const char* kind : {"_share", "_total"}) {
    const auto file = VeltroIO::GetValidatedExistingImageFileName(drawingName + kind,
                                                                  VeltroIO::ImageEncoding::Any);
    if (!file) continue;
    if (TexturePtr t = VeltroIO::ImportImageToTexture(*file, VeltroIO::ImageEncoding::Any))
      return t;
  }
  return nullptr;
}

std::string DrawingPrinter::SavePdf(const Texture& picture, SystemTime now,
                                    std::string* savedPath) {
  const PaperSize paper = localePaperSize();
  std::string error;
  const std::vector<uint8_t> pdf = picturePdf(picture, paper, &error);
  if (pdf.empty()) return error;
  error = PhotoGallery::SaveDocument(pdf, SaveLoad::kDisplayName, FileName(now), savedPath);
  if (error.empty())
    log(std::string("DrawingPrinter: a page on ") + paperName(paper) + " paper, " +
        std::to_string(picture.width()) + " x " + std::to_string(picture.height()) + " pixels");
  return error;
}

}  // namespace cb
