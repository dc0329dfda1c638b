// What the run loop reads off a line before it runs it: whether the line is skipped, assigns a
// variable, or names a command, and where its parameters begin. That depends on the line's text
// alone, so it is worked out the first time a line runs and kept until the script's text changes;
// a loop that runs a line a million times reads its command word once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/commands.h"
#include "engine/param_plan.h"
#include "engine/text.h"

namespace brenvik::engine {

class ScriptSource;

class Engine;

// An @ call that a line made when it last ran: its name as written and the handler the name
// selected (Engine::function). Names of up to kMaxName characters below 128 are kept.
struct CallSite {
    static constexpr int kMaxName = 10;
    std::uint8_t nameLength = 0;  // 0: nothing kept
    char name[kMaxName] = {};
    Text (*handler)(Engine&) = nullptr;

    bool matches(const char32_t* text, int length) const {
        if (length != nameLength) return false;
        for (int i = 0; i < length; ++i) {
            if (text[i] != static_cast<unsigned char>(name[i])) return false;
        }
        return true;
    }
    void keep(const char32_t* text, int length, Text (*fn)(Engine&)) {
        nameLength = 0;
        if (length > kMaxName) return;
        for (int i = 0; i < length; ++i) {
            if (text[i] >= 128) return;
            name[i] = static_cast<char>(text[i]);
        }
        nameLength = static_cast<std::uint8_t>(length);
        handler = fn;
    }
};

struct DecodedLine {
    enum class Kind : std::uint8_t {
        kUnknown,     // not decoded yet
        kSkip,        // empty, a label, blanks, or blanks and one character
        kAssignment,  // the command word begins with "%"
        kCommand,     // a command of the dispatch table
        kInvalid,     // a command word that names no command (error 1)
    };
    Kind kind = Kind::kUnknown;
    // The variable slot of an assignment (0: the word names no variable, error 5) or the Command.
    std::uint8_t id = 0;
    // The position (1-based) after the command word, where the parameters begin.
    std::int16_t scanPos = 1;
    // For GOTO and GOSUB with a label written as plain text (no variable, call or quote): the
    // label's line once it has been found; -1 until then.
    std::int32_t jumpTarget = -1;
    // The @ calls of the line's last run, in the order they were evaluated, so that a line run
    // again finds its functions without looking their names up; a call whose name differs from
    // the one kept (a name built by a variable, say) is looked up and kept instead.
    static constexpr int kCallSites = 4;
    CallSite calls[kCallSites];
    // Whether the command reads one parameter and nothing else of the line (an assignment, IF,
    // UNTIL); for those the parameter's plan, once it has been tried.
    bool oneParam = false;
    bool planTried = false;
    std::shared_ptr<const ParamPlan> plan;

    // Whether the line can run without its text: a skipped line, a jump whose target is known,
    // or a command whose one parameter has a plan (which reads its text, should the plan give
    // way to the scan). Kept up to date by DecodeLine and the setters below.
    bool runsWithoutText = false;

    void setJumpTarget(int line) {
        jumpTarget = line;
        runsWithoutText = id == static_cast<std::uint8_t>(Command::kGoto) ||
                          id == static_cast<std::uint8_t>(Command::kGosub);
    }
    void setPlan(std::shared_ptr<const ParamPlan> p) {
        plan = std::move(p);
        runsWithoutText = oneParam && plan != nullptr;
    }
};

// Reads the command word of a line: "blanks word blank parameters". The word is upper-cased
// (a..z only) and found in its group's keyword text.
DecodedLine DecodeLine(const Text& line);

// DecodeLine of line i of a script, where a first line that begins with "#!" is a comment: the
// line that lets a script file be run as a program ("#!/usr/bin/env vlt").
DecodedLine DecodeScriptLine(int i, const Text& line);

class DecodedLines {
  public:
    // Forgets what was decoded when source is another script or its text has changed. The run
    // loop calls it once per pass: the text cannot change while a pass runs.
    void sync(const ScriptSource& source);
    // Forgets everything decoded, for a change that the script's revision does not show (the
    // handlers that call sites keep).
    void forget() { source_ = nullptr; }

    // The decoded form of line i of the synced source, whose text is line.
    DecodedLine& get(int i, const Text& line) {
        if (static_cast<std::size_t>(i) >= lines_.size()) {
            scratch_ = DecodeScriptLine(i, line);
            return scratch_;
        }
        DecodedLine& d = lines_[static_cast<std::size_t>(i)];
        if (d.kind == DecodedLine::Kind::kUnknown) d = DecodeScriptLine(i, line);
        return d;
    }

    // Line i of the synced source as it was decoded when it last ran, or null when it has not
    // been decoded yet.
    DecodedLine* known(int i) {
        if (static_cast<std::size_t>(i) >= lines_.size()) return nullptr;
        DecodedLine& d = lines_[static_cast<std::size_t>(i)];
        return d.kind == DecodedLine::Kind::kUnknown ? nullptr : &d;
    }

  private:
    const ScriptSource* source_ = nullptr;
    std::uint64_t revision_ = 0;
    std::vector<DecodedLine> lines_;
    DecodedLine scratch_;
};

}  // namespace brenvik::engine
