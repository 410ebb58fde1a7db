#include "PassFloor.h"

#include "ProgramSession.h"
#include "kit/EditboxEx.h"
#include "kit/SkinFont.h"
#include "kit/LineLayout.h"
#include "text/Gbk.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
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

}

void RunPassFloor(std::u16string_view text)
{
    const std::string gbk = Utf16ToGbk(text);
    std::string joined = gbk;
    benchmark::DoNotOptimize(joined.data());
    const std::u16string unicode = GbkToUtf16(joined);
    const LineLayout layout = LineLayout::Build(unicode, EditBox().TextArea().width, EditBoxMetrics(), true);
    benchmark::DoNotOptimize(layout.LineCount());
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
