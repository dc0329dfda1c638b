/*
 * Turns the caret's line or the selected text into the string the help is asked with.
 */
#include "ide/help_topic.h"

#include <algorithm>

namespace brenvik::ide {

QString HelpTopicAt(const QString& line, int column) {
    const int n = static_cast<int>(line.size());
    // Characters are numbered from 1; a position outside the line is no character.
    auto at = [&](int pos) { return pos >= 1 && pos <= n ? line[pos - 1] : QChar(); };
    // With the caret after the e of "%a = @len(b)" (column 8), b stops at 7 behind the "@", e at
    // 10 on the "(", and the result is "fn_len".
    int b = column;
    while (b > 0 && at(b - 1) != u' ' && at(b - 1) != u'@')
        --b;
    int e = b + 1;
    while (e <= n && at(e) != u' ' && at(e) != u'(')
        ++e;
    const int first = std::max(b, 1);
    const QString word = e > first ? line.mid(first - 1, e - first) : QString();
    if (b >= 2 && at(b - 1) == u'@') return QStringLiteral("fn_") + word;
    return QStringLiteral("key_") + word;
}

QString HelpSearchKey(const QString& selected) {
    if (selected.size() >= 1 && selected.size() <= kHelpKeyMax) return selected;
    return QString();
}

}  // namespace brenvik::ide
