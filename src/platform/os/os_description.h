// The operating system as the device describes itself, in the phone platform's words: its
// name and release, then " / API-" and the intent level it speaks ("Linux 6.1.0-18-amd64 /
// API-34"). The desktop's intent service takes files from the private data folder as a current
// phone does, so its level is that of a current phone, not a number parsed from the kernel.
#pragma once

#include <string>
#include <string_view>

namespace cb {

class OsDescription {
 public:
  // The intent level the desktop's intent service answers to.
  static constexpr int kDesktopIntentLevel = 34;
  static std::string Get();
  // Replaces the description for this run (tests of older devices); "" goes back to the real one.
  static void Set(std::string_view description);
};

}  // namespace cb
