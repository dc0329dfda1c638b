// Completion in the editor: what the word before the caret can become. A line's first word
// completes to the command words, a word after "@" to the function names, the word after GOTO
// or GOSUB to the script's labels, and a word after "%" to the variables the script uses. Each
// candidate carries a call tip: its heading in the reference (the parameters) and the first line
// of its description.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace brenvik::ide {

class HelpIndex;

struct Completion {
    QString word;  // the whole word, as it is inserted
    QString tip;   // "@SUBSTR(text, start, count): the part of text ...", or empty
};

struct CompletionContext {
    int start = 0;  // where the word being completed begins in the line
    QString prefix;
    std::vector<Completion> candidates;
};

// The candidates for the caret at column of line, in a script of count lines read with lineAt;
// reference (may be null) gives the call tips.
CompletionContext CompleteAt(const QString& line, int column, int count,
                             const std::function<QString(int)>& lineAt, const HelpIndex* reference);

}  // namespace brenvik::ide
