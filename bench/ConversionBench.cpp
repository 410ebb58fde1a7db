// UTF-8 to UTF-16 of one 5 MB line, as a paste converts the clipboard's text, in ASCII and in
// Chinese, beside a floor: the same number of bytes widened one to one into a fresh string.

#include "text/Unicode.h"

#include <benchmark/benchmark.h>

#include <string>

namespace blanktext::bench {

namespace {

constexpr std::size_t kLineBytes = 5'000'000;

std::string Repeated(std::string_view piece)
{
    std::string line;
    line.reserve(kLineBytes + piece.size());
    while (line.size() < kLineBytes)
        line += piece;
    return line;
}

const std::string& AsciiLine()
{
    static const std::string line = Repeated("The quick brown fox 0123456789 ");
    return line;
}

const std::string& ChineseLine()
{
    static const std::string line = Repeated("汉字测试中文文本一二三四五六七八九十");
    return line;
}

void Convert(benchmark::State& state, const std::string& line)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8ToUtf16(line));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

void Utf8ToUtf16Ascii(benchmark::State& state) { Convert(state, AsciiLine()); }
void Utf8ToUtf16Chinese(benchmark::State& state) { Convert(state, ChineseLine()); }

// The floor: every byte widened to one unit, with nothing to decode.
void WidenFloor(benchmark::State& state)
{
    const std::string& line = AsciiLine();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::u16string(line.begin(), line.end()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

}

BENCHMARK(WidenFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8ToUtf16Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(Utf8ToUtf16Chinese)->Unit(benchmark::kMillisecond);

}
