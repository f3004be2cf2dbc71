// `assetgen --check DIR`: reads the written resources back and verifies what the app relies on.
#pragma once

#include <filesystem>

namespace cb::assetgen {

// Returns the number of failures found (0 when everything holds); each is printed on stderr.
int checkAssets(const std::filesystem::path& dir);

}  // namespace cb::assetgen
