// What a gallery tile's share button asks of the popups: the share choices for its drawing.
#pragma once

namespace cb {

class IGallerySharePopup {
 public:
  virtual ~IGallerySharePopup() = default;
  virtual void ShowShareFromGallery(bool show) = 0;
};

}  // namespace cb
