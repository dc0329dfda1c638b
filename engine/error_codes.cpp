/*
 * Maps a failure code to its fixed English message through one switch. The views point at string
 * literals, so they stay valid for the whole run and callers need not copy or free them.
 */
#include "engine/error_codes.h"

namespace brenvik::engine {

std::string_view ErrorMessage(int code) {
    // One case a line reads as the table it is.
    // clang-format off
    switch (code) {
        case kInvalidCommand: return "Invalid Command";
        case kMissingParameter: return "Missing parameter(s)";
        case kInvalidListOperation: return "Invalid list operation";
        case kInvalidVariable: return "Invalid variable in assignment";
        case kEqualsExpected: return "\"=\" symbol expected";
        case kInvalidFunction: return "Invalid @ function";
        case kFunctionSyntax: return "Syntax error in @ function";
        case kMissingEndOrElse: return "Missing END or ELSE";
        case kNestedTooDeeply: return "Command nested too deeply";
        case kMissingFunctionArguments: return "Missing arguments to @ function";
        case kLabelNotFound: return "Label not found";
        case kInvalidFunctionArgument: return "Invalid argument to @function";
        case kInvalidCommandParameter: return "Invalid parameter to command";
        case kUntilWithoutRepeat: return "UNTIL without REPEAT";
        case kNullSubkey: return "Null subkey not allowed";
        case kDialogExists: return "Dialog already exists";
        case kNoSuchControl: return "Dialog control does not exist";
        case kListIndexOutOfRange: return "List index out of range";
        case kFileDoesNotExist: return "File does not exist";
        case kCannotCreateControl: return "Cannot create control";
        // The text is a literal, so fetching this message allocates nothing while memory is short.
        case kOutOfMemory: return "Not enough memory";
        // This code and the next leave the run continuable, yet they have messages like the real
        // errors.
        case kBreakpointReached: return "Breakpoint reached";
        case kStoppedByUser: return "Stopped by user";
        // kNoError and unassigned numbers such as 3 end here, so a caller can test for an empty
        // view.
        default: return {};
    }
    // clang-format on
}

}  // namespace brenvik::engine
