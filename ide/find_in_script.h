// The text search of the script window: Find, Find Next and the search step of Replace.
//
// Positions count every line break as two characters (the text is given with CR LF breaks), so
// a search from the selection lands where the user saw it. Case is compared through Qt's
// upper-casing unless Match case is set.
#pragma once

#include <QString>

namespace brenvik::ide {

struct FindOptions {
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
    // what is a regular expression (Perl's syntax, as QRegularExpression reads it).
    bool regex = false;
};

// Whether c separates words: everything but 0..9, A..Z and a..z.
bool IsWordDelimiter(QChar c);

// Searches text for what from the selection (start, length): down from its end, up from what
// characters before its start. In Whole word mode a search down first leaves the word it starts
// in, so a search from the first character of a word skips that word, and a match must end at
// the end of the text or before a delimiter. The match's start goes to found; false when there
// is none (always for an empty what or an empty text).
// With regex, what is a pattern: the first match down from the selection's end, or the last
// one that starts before the selection up; a match of no characters does not count, and an
// invalid pattern finds nothing. length (when given) receives the match's length.
bool FindInScript(const QString& text, int selStart, int selLength, const QString& what,
                  const FindOptions& options, int& found, int* length = nullptr);

}  // namespace brenvik::ide
