// Runs independent drawing jobs on a few threads; the output does not depend on their order.
#pragma once

#include <functional>
#include <vector>

namespace cb::assetgen {

using Job = std::function<bool()>;
// Runs every job; true when all of them succeeded.
bool runJobs(const std::vector<Job>& jobs);

}  // namespace cb::assetgen
