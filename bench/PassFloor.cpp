#include "PassFloor.h"

#include "ProgramSession.h"
#include "kit/EditboxEx.h"
#include "kit/SkinFont.h"
#include "kit/LineLayout.h"
#include <iconv.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace blanktext::bench {

namespace {

// The edit box's font: the design leaves it at its default setting.
const FontMetrics& EditBoxMetrics() { return MetricsFor(EditboxSettings{}.font.InstalledSpec()); }

// Medians rather than means: the other processes of a busy machine slow single runs down
// now and then, and the median is not moved by a few of those.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

long MinorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The time a piece of work takes and the pages that it touches for the first time: on a
// virtual machine a fault costs microseconds, enough to show in the figures.
struct Cost {
    double seconds;
    double page_faults;
};

Cost CostOf(const std::function<void()>& work)
{
    const long faults = MinorPageFaults();
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(), static_cast<double>(MinorPageFaults() - faults)};
}

class CostSamples {
public:
    void Add(const Cost& cost)
    {
        m_seconds.push_back(cost.seconds);
        m_page_faults.push_back(cost.page_faults);
        m_total_seconds += cost.seconds;
    }
    std::size_t Count() const { return m_seconds.size(); }
    double TotalSeconds() const { return m_total_seconds; }
    double MedianSeconds() const { return Median(m_seconds); }
    double MedianPageFaults() const { return Median(m_page_faults); }

private:
    std::vector<double> m_seconds;
    std::vector<double> m_page_faults;
    double m_total_seconds = 0;
};

// One direction of the C library's converter, opened once.
class Iconv {
public:
    Iconv(const char* to, const char* from) : m_descriptor(iconv_open(to, from))
    {
        if (m_descriptor == reinterpret_cast<iconv_t>(-1))
            Fail("no GBK conversion available");
    }
    ~Iconv() { iconv_close(m_descriptor); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts the whole input into `out` and gives the number of bytes written. The bench
    // texts hold only characters that GBK has.
    std::size_t Convert(const void* input, std::size_t size, void* out, std::size_t room)
    {
        auto* in = static_cast<char*>(const_cast<void*>(input));
        auto* out_pointer = static_cast<char*>(out);
        std::size_t out_left = room;
        if (iconv(m_descriptor, &in, &size, &out_pointer, &out_left) == static_cast<std::size_t>(-1))
            Fail("the floor's text does not convert");
        return room - out_left;
    }

private:
    [[noreturn]] static void Fail(const char* what)
    {
        std::fprintf(stderr, "pass floor: %s\n", what);
        std::abort();
    }

    iconv_t m_descriptor;
};

// The buffers of the floor, made once and grown only when a text needs more.
struct FloorBuffers {
    Iconv to_gbk{"GBK", "UTF-16LE"};
    Iconv to_utf16{"UTF-16LE", "GBK"};
    std::vector<char> gbk;
    std::vector<char> joined;
    std::vector<char16_t> utf16;
    LineLayout layout;

    void Reserve(std::size_t units)
    {
        if (gbk.size() < units * 2) {
            gbk.resize(units * 2);
            joined.resize(units * 2);
            utf16.resize(units * 2);
        }
    }
};

}

void RunPassFloor(std::u16string_view text)
{
    static FloorBuffers buffers;
    buffers.Reserve(text.size());
    const std::size_t gbk_size =
        buffers.to_gbk.Convert(text.data(), text.size() * 2, buffers.gbk.data(), buffers.gbk.size());
    std::memcpy(buffers.joined.data(), buffers.gbk.data(), gbk_size);
    benchmark::DoNotOptimize(buffers.joined.data());
    const std::size_t utf16_size = buffers.to_utf16.Convert(buffers.joined.data(), gbk_size, buffers.utf16.data(),
                                                            buffers.utf16.size() * 2) / 2;
    buffers.layout.Rebuild({buffers.utf16.data(), utf16_size}, EditBox().TextArea().width, EditBoxMetrics(), true);
    benchmark::DoNotOptimize(buffers.layout.LineCount());
}

void MeasureBesideFloor(benchmark::State& state, const FloorPairedStep& step)
{
    constexpr std::size_t kLeastFloorRuns = 5;
    CostSamples operation;
    CostSamples floor;
    for (auto _ : state) {
        if (step.prepare)
            step.prepare();
        // The floor runs beside the step, but no longer in all than the step itself: a
        // cheap step on a big text would otherwise spend its run on the floor.
        if (floor.Count() < kLeastFloorRuns || floor.TotalSeconds() < operation.TotalSeconds())
            floor.Add(CostOf(step.floor ? step.floor : [] { RunPassFloor(EditBox().Text()); }));
        const Cost cost = CostOf(step.operation);
        operation.Add(cost);
        state.SetIterationTime(cost.seconds);
    }
    if (operation.Count() == 0 || floor.Count() == 0)
        return;
    state.counters["median_ms"] = operation.MedianSeconds() * 1e3;
    state.counters["floor_ms"] = floor.MedianSeconds() * 1e3;
    state.counters["ratio"] = operation.MedianSeconds() / (floor.MedianSeconds() * step.floor_passes);
    state.counters["faults"] = operation.MedianPageFaults();
    state.counters["floor_faults"] = floor.MedianPageFaults();
}

}
