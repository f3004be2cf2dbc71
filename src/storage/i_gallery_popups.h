// What the gallery asks of the popups: the confirmations before a saved drawing or a created
// mandala is deleted (their confirm buttons call back into the catalogue).
#pragma once

namespace cb {

class IGalleryPopups {
 public:
  virtual ~IGalleryPopups() = default;
  virtual void ShowDeleteDrawingFromGallery(bool show) = 0;
  virtual void ShowDeleteCreatedMandala(bool show) = 0;
};

}  // namespace cb
