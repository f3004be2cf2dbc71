// What the creator asks of the screens: whether the colouring screen is the active one.
#pragma once

namespace cb {

class ICreatorScreen {
 public:
  virtual ~ICreatorScreen() = default;
  virtual bool IsColoringScreenActive() const = 0;
};

}  // namespace cb
