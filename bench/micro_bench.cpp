// Micro benchmarks of the evaluator: one parameter or one @ call on the typical lines of the
// workloads, and a short counting loop through the whole run loop.
//
// Every case starts from a fresh copy of its line, as the run loop does when it reads a line.
// A case whose evaluation raises an error (a function that is not available yet) is reported
// as skipped rather than timed.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/params.h"
#include "engine/run_loop.h"
#include "engine/text_codec.h"
#include "functions/evaluator.h"
#include "tests/support/engine_fixture.h"

namespace {

using brenvik::engine::Text;
using brenvik::testing::EngineFixture;

// A fixture with the variables the workload lines use: %I a six-digit counter, %T a text of
// 200 characters and %L its length.
struct Setup {
    EngineFixture f;
    Setup() {
        f.SetVar(U'I', "123456");
        f.SetVar(U'T', std::string(200, 'x'));
        f.SetVar(U'L', "200");
    }
};

void Check(benchmark::State& state, const EngineFixture& f) {
    if (f.engine.state.errorCode != 0) {
        state.SkipWithError(("error " + std::to_string(f.engine.state.errorCode)).c_str());
    }
}

// GetParam on the parameter text line (from its first character), until the line is used up.
void BM_GetParam(benchmark::State& state, std::string_view line) {
    Setup s;
    auto& e = s.f.engine;
    const Text text = brenvik::engine::TextFromUtf8(line);
    for (auto _ : state) {
        e.scan.lineText = text;
        e.scan.scanPos = 1;
        do {
            benchmark::DoNotOptimize(brenvik::engine::GetParam(e));
        } while (!e.scan.beyond(e.scan.scanPos));
        if (e.state.errorCode != 0) break;
    }
    Check(state, s.f);
}

// EvalFunction on a line that starts with the call.
void BM_EvalFunction(benchmark::State& state, std::string_view line) {
    Setup s;
    auto& e = s.f.engine;
    const Text text = brenvik::engine::TextFromUtf8(line);
    for (auto _ : state) {
        e.scan.lineText = text;
        e.scan.scanPos = 1;
        brenvik::functions::EvalFunction(e);
        benchmark::DoNotOptimize(e.scan.lineText);
        if (e.state.errorCode != 0) break;
    }
    Check(state, s.f);
}

// The W1 loop counting to 1,000 through the run loop, with the fake event pump: the cost of
// the interpreter without process start-up. Reported per loop iteration.
void BM_RunLoopCount(benchmark::State& state) {
    EngineFixture f;
    f.script = brenvik::engine::TextScript::FromBytes(
        "%I = 0\nREPEAT\n%I = @SUCC(%I)\nUNTIL @EQUAL(%I,1000)\n");
    for (auto _ : state) {
        brenvik::engine::RunLoop(f.engine, true);
        if (f.engine.state.errorCode != 0) break;
    }
    Check(state, f);
    state.SetItemsProcessed(state.iterations() * 1000);
}

BENCHMARK_CAPTURE(BM_GetParam, plain, "hello world");
BENCHMARK_CAPTURE(BM_GetParam, two_plain, "first, second");
BENCHMARK_CAPTURE(BM_GetParam, quoted, "\"a text, with a comma\"");
BENCHMARK_CAPTURE(BM_GetParam, variable, "%I");
BENCHMARK_CAPTURE(BM_GetParam, text_and_counter, "%T%I");
BENCHMARK_CAPTURE(BM_GetParam, succ, "@SUCC(%I)");
BENCHMARK_CAPTURE(BM_GetParam, equal, "@EQUAL(%I,1000000)");
BENCHMARK_CAPTURE(BM_GetParam, nested, "@NOT(@EQUAL(%I,1000000))");
BENCHMARK_CAPTURE(BM_GetParam, substr, "@SUBSTR(%T,@DIFF(%L,199),%L)");
BENCHMARK_CAPTURE(BM_EvalFunction, succ, "@SUCC(%I)");
BENCHMARK_CAPTURE(BM_EvalFunction, equal, "@EQUAL(%I,1000000)");
BENCHMARK_CAPTURE(BM_EvalFunction, nested, "@NOT(@EQUAL(%I,1000000))");
BENCHMARK_CAPTURE(BM_EvalFunction, len, "@LEN(%T)");
BENCHMARK(BM_RunLoopCount);

}  // namespace

BENCHMARK_MAIN();
