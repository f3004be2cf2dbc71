// A monotonic wall clock for measuring how long work takes (log lines, benchmarks).
#pragma once

namespace cb {

double monotonicSeconds();

}  // namespace cb
