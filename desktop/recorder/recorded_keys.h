// The keys a user typed, written as script lines that type them again: WINDOW ACTIVATE when
// the keys go to another window, then WINDOW SEND lines whose key texts use the language's
// functions for the keys that are not plain characters (@CR, @TAB, @KEY, @CTRL, @ALT, @SHIFT,
// @CHR for the signs a parameter cannot hold as they are).
#pragma once

#include <string>
#include <vector>

#include "platform/key_recorder.h"

namespace brenvik::desktop {

// The title as a parameter that finds the window by its beginning: in double quotes when it
// holds a comma, "%" or "@", or starts or ends with a blank; cut before a double quote, which no
// parameter keeps, and to the 126 characters a lookup compares.
std::string TitleParameter(const std::string& title);

// The key as a piece of a WINDOW SEND key text: "a", "@CR()", "@CHR(44)" for a comma,
// "@CTRL(s)", "@ALT(@KEY(F4))", "@SHIFT(@KEY(HOME))".
std::string KeyTextPiece(const platform::RecordedKey& k);

class RecordedKeys {
  public:
    // Longest key text of a WINDOW SEND line before a new line begins (a line also ends after
    // Enter).
    static constexpr std::size_t kLineText = 60;

    void add(const platform::RecordedKey& k);
    bool empty() const { return keys_.empty(); }
    void clear() { keys_.clear(); }

    // The script lines, in order.
    std::vector<std::string> lines() const;

  private:
    std::vector<platform::RecordedKey> keys_;
};

}  // namespace brenvik::desktop
