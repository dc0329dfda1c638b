// Checks of a call's or a run's outcome, shared by the table-driven tests: each failure names
// the text that caused it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

#include "tests/support/engine_fixture.h"

namespace brenvik::testing {

// Evaluates a parameter text holding calls and checks the parameter it yields, okFlag and the
// error code afterwards.
inline void ExpectCall(EngineFixture& f, std::string_view text, std::string_view result, bool ok,
                       int error) {
    EXPECT_EQ(f.Param(text), result) << text;
    EXPECT_EQ(f.engine.state.okFlag, ok) << text;
    EXPECT_EQ(f.engine.state.errorCode, error) << text;
}

// Runs a script afresh and checks the error that ended it (0 for none), the 1-based line of that
// error, and the variables it left (name to UTF-8 text).
inline void ExpectRun(EngineFixture& f, std::string_view script, int error, int line,
                      const std::map<char32_t, std::string>& vars) {
    f.Run(script);
    EXPECT_EQ(f.engine.state.errorCode, error) << script;
    if (error != 0) {
        EXPECT_EQ(f.engine.state.currentLine, line) << script;
    }
    for (const auto& [name, value] : vars) {
        EXPECT_EQ(f.Var(name), value) << script << " %" << static_cast<char>(name);
    }
}

}  // namespace brenvik::testing
