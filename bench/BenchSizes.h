#pragma once

#include <benchmark/benchmark.h>

namespace blanktext::bench {

// The text sizes every benchmark runs on, in GBK bytes: 64 KiB, 1 MiB and 8 MiB.
inline void TextSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("bytes")->Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20);
    // At least two seconds each, so that even a click on 8 MiB runs more than once.
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

}
