// Everything the interpreter knows about a script run, apart from the variables.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text.h"

namespace brenvik::engine {

// Deepest nesting of open REPEAT loops and of active GOSUB calls; the next one is error 10.
inline constexpr int kMaxNesting = 7;

// Longest EventName and Title the run state keeps; longer texts are cut.
inline constexpr int kMaxEventName = 31;
inline constexpr int kMaxTitle = 63;

struct GosubEntry {
    int returnLine = 0;        // line index of the GOSUB command
    int savedRepeatDepth = 0;  // RepeatDepth when it ran
};

struct RunState {
    int currentLine = 0;  // 0-based line that runs, or between lines the one that runs next
    int errorCode = 0;    // 0, an error 1..22, 253 breakpoint reached, 254 stopped by user
    int breakLine = 0;    // 0-based breakpoint line, -1 for none
    std::uint32_t waitModule = 0;  // process that RUN ... WAIT waits for; 0 for none
    bool okFlag = false;           // success of the last command or function that reports it
    bool stopRequested = false;
    bool singleStep = false;
    bool interactive = false;  // started as the environment rather than for one script
    bool waiting = false;      // suspended until the timer ticks
    bool runStarted = false;   // a tick continues the run instead of starting it afresh
    bool runEnded = false;
    bool dialogOpen = false;
    bool eventWait = false;    // WAIT EVENT pending: a dialog event resumes the run
    bool hotkeysHeld = false;  // the run holds global hotkeys, whose presses are events too
    int repeatDepth = 0;
    std::array<int, kMaxNesting + 1> repeatStack{};  // entries 1..7 used
    int gosubDepth = 0;
    std::array<GosubEntry, kMaxNesting + 1> gosubStack{};  // entries 1..7 used
    Text eventName;                                        // at most kMaxEventName characters
    Text title;                                            // at most kMaxTitle characters
    Text iniFileName;
    Text commandLineText;  // the parameter text typed in the environment
    bool ddeLinkOpen = false;

    // Fails the line with code unless it has failed already: a keyword a command does not know
    // keeps the error that reading its parameters raised.
    void failUnlessFailed(int code) {
        if (errorCode == 0) errorCode = code;
    }
};

// The line being executed, shared by the parameter evaluator, the control-flow commands and the
// function evaluator; scanPos starts after the command word. Positions are 1-based as the scanning
// rules are written; at() gives the character at a position, or 0 when the position lies outside
// the line.
struct DecodedLine;
struct PlanFrame;

struct LineScan {
    Text lineText;
    int scanPos = 1;
    // What the run loop knows of the line being run, where a command may keep what depends on
    // the line's text alone; null outside the run loop.
    DecodedLine* decoded = nullptr;
    // Characters that the plain scan would have in the line beyond what lineText holds: the texts
    // of variables that the @ calls being evaluated read as bare arguments straight from their
    // slots, less the "%X" they stand for. They lie behind scanPos, inside those calls, and vanish
    // with them; until then every edit cuts the line at kMaxText - unwritten characters, so that
    // the line loses exactly what it would have lost with them written in.
    int unwritten = 0;
    // The @ calls evaluated so far in this run of the line (an index into decoded->calls).
    int callsMade = 0;
    // The line being run when it began without its text (DecodedLine::runsWithoutText), else
    // -1; lineText then holds another line's text until Engine::readUnreadLine reads it.
    int unreadLine = -1;
    // While a parameter's plan runs: the call whose handler is reading its arguments.
    PlanFrame* planFrame = nullptr;

    // How long the line may grow at the moment.
    int limit() const { return kMaxText - unwritten; }

    int length() const { return lineText.size(); }
    char32_t at(int pos) const {
        return (pos >= 1 && pos <= lineText.size()) ? lineText[pos - 1] : char32_t{0};
    }
    bool beyond(int pos) const { return pos > lineText.size(); }
};

}  // namespace brenvik::engine
