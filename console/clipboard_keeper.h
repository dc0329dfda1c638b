// The process that keeps serving the clipboard's text after vlt has ended, when no clipboard
// manager took it: vlt itself, started again as "vlt --serve-clipboard".
#pragma once

#include <cstdio>
#include <string>

namespace brenvik::console {

// The option that makes vlt a keeper; not for users.
inline constexpr const char* kServeClipboardOption = "--serve-clipboard";

// Starts the keeper in a session of its own, hands it the text and waits (at most three
// seconds) until it holds the clipboard; a keeper not ready by then is ended.
void StartClipboardKeeper(const std::string& text);

// The keeper's side: reads the text from in, says on out once it holds the clipboard, and serves
// it until another program takes it. Returns the exit status.
int ServeClipboard(std::FILE* in, std::FILE* out);

}  // namespace brenvik::console
