// Random scripts for the differential test: short programs whose lines are full of what the
// parameter scan and the @ evaluator must get exactly right (nested calls, variables whose texts
// run up to the 255-character cut, quotes, commas, calls that read more or fewer arguments than
// they are given, misspelt names, unbalanced parentheses) and a little control flow around them.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace brenvik::testing {

class ScriptGenerator {
  public:
    explicit ScriptGenerator(std::uint32_t seed) : rng_(seed) {}

    // One script: a few assignments that fill variables (some with long texts), then a random
    // body. Lines are separated by CR LF, as script files are.
    std::string script();

  private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    std::string line(int labels);
    std::string param(int depth);
    std::string simpleParam();
    std::string simpleCall(int depth);
    std::string simpleArg(int depth);
    std::string piece(int depth);
    std::string call(int depth);
    std::string literal();
    std::string quoted();
    std::string variable();
    std::string longValue();

    std::mt19937 rng_;
    int openIfs_ = 0;      // IF lines of the script so far without their END
    int openRepeats_ = 0;  // REPEAT lines without their UNTIL
};

}  // namespace brenvik::testing
