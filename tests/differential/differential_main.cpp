// The differential test of the interpreter's fast scan: random scripts (script_generator.h) run
// twice against the fakes, once as usual and once with the plain in-place scan kept as the
// reference (Engine::referenceScan), and everything a user could see must be the same byte for
// byte: the boxes shown, the error reported with its line, the run's calls on its view, the
// variables and the success flag afterwards, and the number of lines run.
//
//   brenvik_differential [--scripts N] [--seed S] [--print]
//
// CI runs a short form; bench/differential runs a long one. --print writes the scripts of the
// first seed to standard output instead of running them. A difference prints the script and both
// outcomes and ends with exit status 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/run_control.h"
#include "engine/text_codec.h"
#include "tests/differential/script_generator.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/fake_run_view.h"

namespace brenvik::testing {
namespace {

// Lines one run may take before the event pump asks it to stop, so that loops end.
constexpr long kMaxLines = 2000;

// Everything a run shows, written out as one text so that two runs compare as texts.
std::string Outcome(const std::string& script, bool reference) {
    EngineFixture f;
    FakeRunView view;
    f.engine.referenceScan = reference;
    f.Load(script);
    f.engine.scriptFileName = engine::TextFromUtf8("gen.vlt");
    f.engine.programCommandLine = engine::TextFromUtf8("gen.vlt one \"two, three\"");
    f.events.onPump = [&](long calls) {
        if (calls > kMaxLines) f.engine.state.stopRequested = true;
    };
    engine::RunControl control(f.engine, view);
    control.startUnattended();
    for (int i = 0; i < 100 && !view.quitPosted && f.timer.enabled(); ++i)
        f.timer.tickNow();

    std::string out;
    for (const auto& box : f.messageBox.shown)
        out += "box " + std::to_string(box.style) + " [" + box.caption + "] [" + box.text + "]\n";
    for (const auto& error : view.errors)
        out += "error line " + std::to_string(error.lineNumber) + " [" + error.command + "] [" +
               error.message + "]\n";
    for (const auto& entry : view.log)
        out += "view " + entry + "\n";
    for (int slot = 1; slot <= engine::kVarCount; ++slot) {
        if (!f.engine.vars.isSet(slot)) continue;
        out += "var ";
        out += static_cast<char>(engine::VarName(slot));
        out += " [" + engine::EncodeUtf8(f.engine.vars.get(slot).view()) + "]\n";
    }
    out += "ok " + std::to_string(f.engine.state.okFlag) + ", code " +
           std::to_string(f.engine.state.errorCode) + ", lines " + std::to_string(f.events.calls) +
           "\n";
    return out;
}

int Run(long scripts, std::uint32_t seed, bool print) {
    ScriptGenerator gen(seed);
    long errors = 0;
    for (long n = 0; n < scripts; ++n) {
        const std::string script = gen.script();
        if (print) {
            std::printf("---- script %ld\n%s", n, script.c_str());
            continue;
        }
        const std::string fast = Outcome(script, false);
        const std::string plain = Outcome(script, true);
        if (fast.find("code 0,") != std::string::npos) {
            // counted only to tell how many scripts ran to their end
        } else {
            ++errors;
        }
        if (fast != plain) {
            std::printf(
                "brenvik_differential: script %ld of seed %u differs\n---- script\n%s"
                "---- fast scan\n%s---- reference scan\n%s",
                n, seed, script.c_str(), fast.c_str(), plain.c_str());
            return 1;
        }
    }
    if (!print) {
        std::printf(
            "brenvik_differential: %ld scripts of seed %u alike (%ld of them ended with an "
            "error)\n",
            scripts, seed, errors);
    }
    return 0;
}

}  // namespace
}  // namespace brenvik::testing

int main(int argc, char** argv) {
    long scripts = 1000;
    unsigned long seed = 1;
    bool print = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scripts") == 0 && i + 1 < argc) {
            scripts = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = std::strtoul(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--print") == 0) {
            print = true;
        } else {
            std::fprintf(stderr,
                         "usage: brenvik_differential [--scripts N] [--seed S] [--print]\n");
            return 64;
        }
    }
    return brenvik::testing::Run(scripts, static_cast<std::uint32_t>(seed), print);
}
