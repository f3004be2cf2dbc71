// Chooses the first screen when the app starts: the index, or straight the canvas with a
// shipped page by name, a picture file of the user's (it becomes one of "My pages"), a blank
// page or a mystery page.
#pragma once

#include <string>

#include "platform/core/node.h"

namespace cb {

// What the app opens first: the index, unless a page is asked for.
struct StartRequest {
  std::string page;  // a page name, or a path to a PNG or JPEG file
  bool blank = false;
  bool mystery = false;

  bool goesToCanvas() const { return blank || mystery || !page.empty(); }
  static StartRequest blankPage() { return {.page = {}, .blank = true, .mystery = false}; }
};

class StartPage : public Component {
 public:
  StartPage() = default;
  StartPage(const StartPage&) = default;

  StartRequest request;

  void start() override;
  // True once the first page is open, whether asked for at start or chosen on the index.
  bool opened() const { return opened_; }

  // True for a path rather than a page name.
  static bool looksLikeFile(const std::string& page);

 private:
  Routine openWhenReady();
  void open();
  bool opened_ = false;
};

}  // namespace cb
