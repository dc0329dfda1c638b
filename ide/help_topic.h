// What the help commands of the script window ask the help for.
#pragma once

#include <QString>

namespace brenvik::ide {

// The longest selection that Search for Help On takes as its key.
inline constexpr int kHelpKeyMax = 15;

// The topic of Help at Cursor on line with the caret column (characters before the caret):
// "fn_" and the name when the word at the caret follows an "@", else "key_" and the word (empty
// on an empty line). The word runs back from the caret to a blank or "@" and on to a blank or
// "(".
QString HelpTopicAt(const QString& line, int column);

// The key of Search for Help On: the selected text when it is 1 to 15 characters long, else
// empty.
QString HelpSearchKey(const QString& selected);

}  // namespace brenvik::ide
