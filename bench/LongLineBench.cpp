// A paste of one very long line, with no line break in it, into the edit box and into the
// drop-down list's text part, each through the headless host's input up to the redrawn
// frame. Run one at a time (--benchmark_filter) for a peak memory figure of that paste alone.

#include "BenchText.h"
#include "Program.h"
#include "ProgramSession.h"
#include "text/Unicode.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>

namespace blanktext::bench {

namespace {

constexpr std::size_t kLineBytes = 5 << 20;

// The sample text of 5 MiB (in GBK) with its line breaks made spaces: one line of words
// and Chinese, in UTF-8 as the clipboard holds it.
const std::string& LongLine()
{
    static const std::string line = [] {
        std::u16string text = MixedText(kLineBytes).utf16;
        for (char16_t& c : text)
            if (c == u'\r' || c == u'\n')
                c = u' ';
        return Utf16ToUtf8(text);
    }();
    return line;
}

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Clicks into the control and times Ctrl+V and the frame after it; the paste is undone
// between iterations, untimed.
void PasteInto(benchmark::State& state, ControlId control, const std::function<std::size_t()>& text_size)
{
    RunInProgram([&](HeadlessHost& host) {
        host.SetClipboardText(LongLine());
        host.Click(CentreOf(control));
        FlushMainWindow();
        const std::size_t before = text_size();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            host.PressKey(Key::V, Modifier::Ctrl);
            FlushMainWindow();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (text_size() <= before + kLineBytes / 2) {
                state.SkipWithError("the paste did not insert the long line");
                break;
            }
            host.PressKey(Key::Z, Modifier::Ctrl);
            FlushMainWindow();
        }
    });
    state.counters["line_utf8_bytes"] = static_cast<double>(LongLine().size());
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

void PasteLongLineIntoEditBox(benchmark::State& state)
{
    PasteInto(state, kEditBox, [] { return EditBox().Text().size(); });
}

void PasteLongLineIntoListText(benchmark::State& state)
{
    PasteInto(state, kCountList, [] { return CountList().ShownText().size(); });
}

}

BENCHMARK(PasteLongLineIntoEditBox)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(PasteLongLineIntoListText)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}
