// Loading and saving a full Unix text in UTF-8: deciding, decoding with its proof, and
// encoding again, on a text of 63,978 bytes whose characters are mostly not ASCII.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/pc/text_convention.h"

namespace {

// PC characters from 80h up in lines of 60, as a UTF-8 file.
std::string utf8File() {
  std::string text;
  while (text.size() < 63978 - 62) {
    for (int i = 0; i < 60; ++i)
      text += char(0x80 + (text.size() * 7 + i) % 0x80);
    text += "\r\n";
  }
  return pc::EncodeText(text, pc::kUnixUtf8);
}

void BM_ReadUtf8Text(benchmark::State& state) {
  const std::string file = utf8File();
  for (auto _ : state)
    benchmark::DoNotOptimize(pc::ReadText(file, true));
  state.SetBytesProcessed(int64_t(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadUtf8Text);

void BM_SaveUtf8Text(benchmark::State& state) {
  const std::string text = pc::ReadText(utf8File(), true).text;
  for (auto _ : state)
    benchmark::DoNotOptimize(pc::FileBytes(text, pc::kUnixUtf8));
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_SaveUtf8Text);

}  // namespace

BENCHMARK_MAIN();
