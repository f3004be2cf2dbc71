// The memory floor many measures are held to: a buffer of `n` elements copied once.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace cb {

template <class T>
void copyLoop(benchmark::State& state, size_t n) {
  const std::vector<T> from(n, T{});
  std::vector<T> to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n * sizeof(T));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n * sizeof(T)));
}

}  // namespace cb
