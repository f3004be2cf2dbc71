// The extended colour bar with the tint selector. Not built yet: it is never shown, and
// SetShown does nothing.
#pragma once

#include "platform/core/singleton.h"

namespace cb {

class ShowExtendBar : public Singleton<ShowExtendBar> {
 public:
  ShowExtendBar() = default;
  ShowExtendBar(const ShowExtendBar&) = default;

  bool isShown() const { return false; }
  void SetShown(bool shown);
};

}  // namespace cb
