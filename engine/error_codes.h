// The language's failure vocabulary: every command or function that fails sets one of these codes
// in RunState::errorCode and returns; the run loop ends the run after the line.
#pragma once

#include <string_view>

namespace brenvik::engine {

enum ErrorCode : int {
    kNoError = 0,
    kInvalidCommand = 1,
    kMissingParameter = 2,
    kInvalidListOperation = 4,
    kInvalidVariable = 5,
    kEqualsExpected = 6,
    kInvalidFunction = 7,
    kFunctionSyntax = 8,
    kMissingEndOrElse = 9,
    kNestedTooDeeply = 10,
    kMissingFunctionArguments = 11,
    kLabelNotFound = 12,
    kInvalidFunctionArgument = 13,
    kInvalidCommandParameter = 14,
    kUntilWithoutRepeat = 15,
    kNullSubkey = 16,
    kDialogExists = 17,
    kNoSuchControl = 18,
    kListIndexOutOfRange = 19,
    kFileDoesNotExist = 20,
    kCannotCreateControl = 21,
    // Not one of the language's own: a command or function for which the memory ran out. The run
    // ends with it, as after any error, instead of the program.
    kOutOfMemory = 22,
    kBreakpointReached = 253,
    kStoppedByUser = 254,
};

// Codes from 1 to this end the run; the two above it leave it continuable.
inline constexpr int kLastRealError = 249;

// The message the error dialog shows for a code; empty for a code without one.
std::string_view ErrorMessage(int code);

}  // namespace brenvik::engine
