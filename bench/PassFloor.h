#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>

namespace blanktext::bench {

// The floor of one generate pass over a text: what any pass must do at the least. The text
// goes from UTF-16 to GBK through iconv (the read), is copied once (the join), comes back
// from GBK to UTF-16 through iconv (the write) and is laid out into the edit box's lines
// from cached advances. Every buffer, the layout's too, is allocated once and reused, so
// that the floor pays for the work alone and never for memory that is new to the process.
void RunPassFloor(std::u16string_view text);

struct FloorPairedStep {
    // Untimed, before each iteration: puts the program back in the state to measure from.
    std::function<void()> prepare;
    // The figure.
    std::function<void()> operation;
    // How many floor passes the operation is held against (9 for a click with N = 9).
    double floor_passes = 1;
    // The floor that the figure is held against; one generate pass over the edit box's
    // text when left empty.
    std::function<void()> floor = nullptr;
};

// Times the step with manual timing and, between its iterations, the floor over the edit
// box's text as the step meets it, so that both see the same machine however its speed
// drifts during the run (the floor takes about as much time in all as the step). Reports
// the counters median_ms (the step), floor_ms (one floor pass), ratio (the step against
// floor_passes floor passes), all from medians, and the median minor page faults of the
// step and of the floor (faults, floor_faults): memory that goes back to the system after
// a pass is faulted in again by the next, which on a virtual machine can cost more than
// the work itself, so the step should show next to none.
void MeasureBesideFloor(benchmark::State& state, const FloorPairedStep& step);

}
