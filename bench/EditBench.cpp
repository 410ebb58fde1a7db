// The user's own edits on big texts, each through the headless host's input up to the
// redrawn frame, beside the floor of one generate pass over the same text.

#include "BenchSizes.h"
#include "BenchText.h"
#include "PassFloor.h"
#include "Program.h"
#include "ProgramSession.h"
#include "text/Unicode.h"

namespace blanktext::bench {

namespace {

constexpr std::size_t kPasteBytes = 64 << 10;
// Typing grows the text; past this many characters it is written afresh.
constexpr std::size_t kTypingSlack = 1024;
constexpr int kWheelNotch = 120;

// Writes the sample text and clicks into the box: the box has the keys, the caret stands
// in the first lines on screen, and the frame is up to date.
void StartTypingIn(HeadlessHost& host, const BenchText& text)
{
    WriteEditBox(text.gbk);
    host.Click(CentreOf(kEditBox));
    FlushMainWindow();
}

void Keystroke(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    RunInProgram([&](HeadlessHost& host) {
        StartTypingIn(host, text);
        const auto prepare = [&] {
            if (EditBox().Text().size() > text.utf16.size() + kTypingSlack)
                StartTypingIn(host, text);
        };
        MeasureBesideFloor(state, {prepare, [&host] { host.PressKey(Key::Other, Modifier::NoModifier, U'a'); }});
        if (EditBox().Text().size() <= text.utf16.size())
            state.SkipWithError("the keystroke inserted nothing");
    });
}

// One wheel notch, down and up by turns so that every step scrolls and redraws.
void WheelStep(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    RunInProgram([&](HeadlessHost& host) {
        WriteEditBox(text.gbk);
        FlushMainWindow();
        const Point inside = CentreOf(kEditBox);
        int direction = -1;
        MeasureBesideFloor(state, {nullptr, [&] {
                                       host.Wheel(inside, direction * kWheelNotch);
                                       direction = -direction;
                                   }});
        if (EditBox().FirstVisibleLine() > 1)
            state.SkipWithError("the wheel did not scroll one line at a time");
    });
}

// Ctrl+V of a 64 KiB text from the clipboard at the caret.
void Paste64KiB(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    const BenchText& pasted = MixedText(kPasteBytes);
    RunInProgram([&](HeadlessHost& host) {
        host.SetClipboardText(Utf16ToUtf8(pasted.utf16));
        MeasureBesideFloor(state, {[&] { StartTypingIn(host, text); },
                                   [&host] { host.PressKey(Key::V, Modifier::Ctrl); }});
        if (EditBox().Text().size() != text.utf16.size() + pasted.utf16.size())
            state.SkipWithError("the paste did not insert the clipboard's text");
    });
}

}

BENCHMARK(Keystroke)->Apply(TextSizes);
BENCHMARK(WheelStep)->Apply(TextSizes);
BENCHMARK(Paste64KiB)->Apply(TextSizes);

}
