// Micro benchmarks of the numbered lists alone: adding texts in no order to a sorted list, and
// the @MATCH scan over a list, without the lines of a script around them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desktop/lists/numbered_list.h"
#include "platform/icu/icu_collation.h"

namespace {

using brenvik::desktop::NumberedList;

// "item" and the next value of x := x * 75 mod 65537, as the W4 and W5 workloads make them.
std::vector<std::u32string> Texts(int n) {
    std::vector<std::u32string> texts;
    int x = 1;
    for (int i = 0; i < n; ++i) {
        x = x * 75 % 65537;
        const std::string s = "item" + std::to_string(x);
        texts.emplace_back(s.begin(), s.end());
    }
    return texts;
}

void BM_SortedAdd(benchmark::State& state) {
    const std::vector<std::u32string> texts = Texts(static_cast<int>(state.range(0)));
    const brenvik::platform::IcuCollation collation;
    for (auto _ : state) {
        NumberedList list(true, &collation);
        for (const std::u32string& t : texts)
            list.add(t);
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedAdd)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MatchScan(benchmark::State& state) {
    const std::vector<std::u32string> texts = Texts(static_cast<int>(state.range(0)));
    NumberedList list(false);
    for (const std::u32string& t : texts)
        list.add(t);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.findContaining(0, U"XYZ"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MatchScan)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
