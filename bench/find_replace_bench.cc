// Find and replace over a 60 KB text, typed into the running core on a headless PC: a
// replacement of every "a" by "bb" without query, and a search that fails over the text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/prose_text.h"
#include "tests/core_host.h"

namespace bench {
namespace {

using State = core::CoreHost::State;

// Every "a" of the prose becomes "bb": about 2 100 replacements, each moving the rest of
// the text and redrawing the window, since no key is waiting.
void ReplaceEveryAByBb(benchmark::State& state) {
  const std::string text = proseText();
  const auto replacements = std::count(text.begin(), text.end(), 'a');
  for (auto _ : state) {
    state.PauseTiming();
    core::CoreHost host(text);
    state.ResumeTiming();
    if (host.edit("^Q^Aa<Enter>bb<Enter>GN<Enter>") != State::Paused)
      state.SkipWithError("the editor ended");
    state.PauseTiming();
    std::string replaced = core::CoreHost::coreText();
    if (std::count(replaced.begin(), replaced.end(), 'a') != 0 ||
        replaced.size() != text.size() + std::size_t(replacements) + 1)
      state.SkipWithError("not every a was replaced");
    state.ResumeTiming();
  }
  state.counters["replacements"] = double(replacements);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// The core runs on the headless PC's own thread, so wall time is what counts.
BENCHMARK(ReplaceEveryAByBb)->Unit(benchmark::kMillisecond)->UseRealTime();

// "thex" fails at its last letter after every "the"; the search runs from the text start
// to its end and ends with "Search string not found".
void SearchThatFails(benchmark::State& state) {
  const std::string text = proseText();
  core::CoreHost host(text);
  if (host.edit() != State::Paused) state.SkipWithError("the editor ended");
  for (auto _ : state) {
    if (host.type("^Q^Fthex<Enter><Enter>") != State::Paused)
      state.SkipWithError("the editor ended");
    state.PauseTiming();
    if (host.trimmed(0) != "Search string not found. Press <ESC>")
      state.SkipWithError("the search did not fail");
    host.type("<Esc>");
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(SearchThatFails)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bench

BENCHMARK_MAIN();
