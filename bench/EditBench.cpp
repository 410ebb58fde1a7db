// The user's own edits on big texts, each through the headless host's input up to the
// redrawn frame. An edit is set beside the least that any edit of a text held in one piece
// costs: moving everything after the caret to make or close the room (a memmove of the
// tail). The wheel is set beside the floor of one generate pass over the same text.

#include "BenchSizes.h"
#include "BenchText.h"
#include "PassFloor.h"
#include "Program.h"
#include "ProgramSession.h"
#include "text/Unicode.h"

#include <string>

namespace blanktext::bench {

namespace {

constexpr std::size_t kPasteBytes = 64 << 10;
// Typing grows the text; past this many units it is written afresh.
constexpr std::size_t kTypingSlack = 1024;
constexpr int kWheelNotch = 120;

// The edit benchmarks also run on a text of 20 MB.
void EditTextSizes(benchmark::internal::Benchmark* benchmark)
{
    TextSizes(benchmark);
    benchmark->Arg(20'000'000);
}

// The sizes of TextSizes, fifteen runs each: every run needs the text written afresh,
// which takes far longer than the run itself.
void FewRunsOfTextSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("bytes")->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20);
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
}

// Writes the sample text and clicks into the box: the box has the keys, the caret stands
// in the first lines on screen, and the frame is up to date.
void StartTypingIn(HeadlessHost& host, const BenchText& text)
{
    WriteEditBox(text.gbk);
    host.Click(CentreOf(kEditBox));
    FlushMainWindow();
}

std::size_t TextSize() { return EditBox().Document().Size(); }

// The floor of an edit: the same units put in at the box's caret, or taken out again, in a
// copy of its text held in one piece, with nothing else (no undo record, layout or
// drawing). It puts them in and takes them out by turns, so that the copy keeps its size;
// either way everything after the caret moves.
class OnePieceEdit {
public:
    explicit OnePieceEdit(std::u16string units)
        : m_units(std::move(units)), m_text(EditBox().Text()), m_caret(EditBox().Document().Caret())
    {
        m_text.reserve(m_text.size() + m_units.size());
    }

    void operator()()
    {
        if (m_inserted)
            m_text.erase(m_caret, m_units.size());
        else
            m_text.insert(m_caret, m_units);
        m_inserted = !m_inserted;
        benchmark::DoNotOptimize(m_text.data());
    }

private:
    std::u16string m_units;
    std::u16string m_text;
    std::size_t m_caret;
    bool m_inserted = false;
};

void Keystroke(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    RunInProgram([&](HeadlessHost& host) {
        StartTypingIn(host, text);
        OnePieceEdit floor(u"a");
        const auto prepare = [&] {
            if (TextSize() > text.utf16.size() + kTypingSlack)
                StartTypingIn(host, text);
        };
        MeasureBesideFloor(state, {prepare, [&host] { host.PressKey(Key::Other, Modifier::NoModifier, U'a'); },
                                   1, std::ref(floor)});
        if (TextSize() <= text.utf16.size())
            state.SkipWithError("the keystroke inserted nothing");
    });
}

// Backspace from the caret of StartTypingIn back to the start of the text, over and over.
void Backspace(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    RunInProgram([&](HeadlessHost& host) {
        StartTypingIn(host, text);
        OnePieceEdit floor(u"a");
        const auto prepare = [&] {
            if (EditBox().Document().Caret() == 0)
                StartTypingIn(host, text);
        };
        MeasureBesideFloor(state, {prepare, [&host] { host.PressKey(Key::Backspace); }, 1, std::ref(floor)});
        if (TextSize() >= text.utf16.size())
            state.SkipWithError("Backspace deleted nothing");
    });
}

// Ctrl+V of a 64 KiB text from the clipboard at the caret; undo takes each paste back
// before the next one.
void Paste64KiB(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    const BenchText& pasted = MixedText(kPasteBytes);
    RunInProgram([&](HeadlessHost& host) {
        host.SetClipboardText(Utf16ToUtf8(pasted.utf16));
        StartTypingIn(host, text);
        OnePieceEdit floor(pasted.utf16);
        const auto prepare = [&] {
            if (TextSize() != text.utf16.size())
                host.PressKey(Key::Z, Modifier::Ctrl);
        };
        MeasureBesideFloor(state, {prepare, [&host] { host.PressKey(Key::V, Modifier::Ctrl); }, 1, std::ref(floor)});
        if (TextSize() != text.utf16.size() + pasted.utf16.size())
            state.SkipWithError("the paste did not insert the clipboard's text");
    });
}

// The first keystroke after the program wrote the text: the written text has no free room
// yet, so this one keystroke copies it once.
void FirstKeystrokeAfterWrite(benchmark::State& state)
{
    const BenchText& text = MixedText(static_cast<std::size_t>(state.range(0)));
    RunInProgram([&](HeadlessHost& host) {
        StartTypingIn(host, text);
        OnePieceEdit floor(u"a");
        MeasureBesideFloor(state, {[&] { StartTypingIn(host, text); },
                                   [&host] { host.PressKey(Key::Other, Modifier::NoModifier, U'a'); },
                                   1, std::ref(floor)});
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

}

BENCHMARK(Keystroke)->Apply(EditTextSizes);
BENCHMARK(Backspace)->Apply(EditTextSizes);
BENCHMARK(Paste64KiB)->Apply(EditTextSizes);
BENCHMARK(FirstKeystrokeAfterWrite)->Apply(FewRunsOfTextSizes);
BENCHMARK(WheelStep)->Apply(EditTextSizes);

}
