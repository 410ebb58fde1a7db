// "生成字符" on big texts, each figure beside the floor of one pass over the same text.

#include "BenchSizes.h"
#include "BenchText.h"
#include "Handlers.h"
#include "PassFloor.h"
#include "Program.h"
#include "ProgramSession.h"

namespace blanktext::bench {

namespace {

constexpr std::size_t kFillerUnitCharacters = 5;

// Every iteration starts from the sample text, written by the program, already on screen.
std::function<void()> StartFrom(const BenchText& text)
{
    return [&text] {
        WriteEditBox(text.gbk);
        FlushMainWindow();
    };
}

void CheckUnitsAppended(benchmark::State& state, const BenchText& text, std::size_t units)
{
    if (EditBox().Text().size() != text.utf16.size() + units * kFillerUnitCharacters)
        state.SkipWithError("the edit box did not get the filler it should");
}

// One pass: the handler with N = 1 and the redraw that its write asks for.
void GeneratePass(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    RunInProgram([&](HeadlessHost&) {
        SelectCount(1);
        MeasureBesideFloor(state, {StartFrom(text), [] {
                                       GenerateClicked();
                                       FlushMainWindow();
                                   }});
        CheckUnitsAppended(state, text, 1);
    });
}

// A click on "生成字符" with N = 9, through the window's pointer handling, up to the frame.
void GenerateClickNine(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    RunInProgram([&](HeadlessHost& host) {
        SelectCount(9);
        const Point button = CentreOf(kGenerateButton);
        MeasureBesideFloor(state, {StartFrom(text), [&host, button] { host.Click(button); }, 9});
        CheckUnitsAppended(state, text, 9);
    });
}

}

BENCHMARK(GeneratePass)->Apply(TextSizes);
BENCHMARK(GenerateClickNine)->Apply(TextSizes);

}
