// The app's version text, set once in the build (the project VERSION in CMakeLists.txt).
#pragma once

#include <string>
#include <string_view>

namespace cb {

// "0.1.0"; an odd number left after dropping the non-digits marks a test build.
std::string appVersion();
// Replaces the version text for this process ("" goes back to the built one): tests, and
// trying a test build's behaviour.
void overrideAppVersion(std::string_view version);

}  // namespace cb
