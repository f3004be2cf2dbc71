// What the creator asks of the screens: whether the colouring screen is the active one, the
// way home, its two questions, and its two exits (a colouring page, a stored design).
#pragma once

namespace cb {

class ICreatorScreen {
 public:
  virtual ~ICreatorScreen() = default;
  virtual bool IsColoringScreenActive() const = 0;
  virtual void SwitchToIndex() = 0;
  virtual void AskSaveGoingHome() = 0;
  virtual void AskMakeColoringPage() = 0;
  virtual void CloseAllPopups() = 0;
  // Stores the drawn lines as a design of their own; false when that failed.
  virtual bool SaveCreatedMandala() = 0;
  virtual void ShowColoringPageFromCreator() = 0;
};

}  // namespace cb
