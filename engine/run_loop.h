// Running a script line by line.
#pragma once

#include <string_view>

#include "engine/commands.h"
#include "engine/text.h"

namespace brenvik::engine {

class Engine;

// Runs lines from state.currentLine until the run ends, fails, is stopped, completes a single
// step, reaches the breakpoint or suspends. A fresh run first resets the run state.
void RunLoop(Engine& e, bool fresh);

// The command an upper-cased command word names, or false (error 1). The word's first character
// picks one of six packed keyword texts; the word's position in it picks the command.
bool LookupCommand(std::u32string_view word, Command& command);

// Serves the pending events, as the run loop does between two lines, and says whether a stop
// has been requested: for commands that work long within one line.
bool StopPending(Engine& e);

// The command's name as scripts write it in full ("WINDOW").
std::string_view CommandName(Command command);

// The reset of a fresh start: stop request, Title, dialog, current line, variables, success
// flag, INI file name, nesting depths.
void ResetForFreshStart(Engine& e);

}  // namespace brenvik::engine
