// Micro benchmarks of the search among a window's controls, without the bus: finding the last
// control of a tree of 10,000 by its role and name, and writing the references of all of them
// (LIST CONTROLS). bench/controls-tree times the same through a real program's tree.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desktop/controls/control_name.h"

namespace {

using brenvik::platform::ControlNode;
using brenvik::platform::ControlRole;

// A list of n items under one list, as the Qt form of bench/controls-tree shows it.
std::vector<ControlNode> Tree(int n) {
    std::vector<ControlNode> tree = {{ControlRole::kList, "", 1}};
    for (int i = 1; i <= n; ++i)
        tree.push_back({ControlRole::kListItem, "Item " + std::to_string(i), 2});
    return tree;
}

void BM_FindLastControl(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<ControlNode> tree = Tree(n);
    const std::string last = "listitem:Item " + std::to_string(n);
    brenvik::desktop::ControlName name;
    brenvik::desktop::ParseControlName(std::u32string(last.begin(), last.end()), name);
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenvik::desktop::FindControl(tree, name));
    }
}
BENCHMARK(BM_FindLastControl)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ControlReferences(benchmark::State& state) {
    const std::vector<ControlNode> tree = Tree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(brenvik::desktop::ControlReferences(tree));
    }
}
BENCHMARK(BM_ControlReferences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
