/*
 * Searches a script's text for the next match before or after the selection, either as plain text
 * or as a pattern. FindInScript is the way in: it turns away empty input, hands patterns to
 * FindPattern and otherwise steps through candidate positions itself, comparing characters at each
 * one. Both paths ask IsWordDelimiter where words end. Nothing is kept between calls, so a
 * repeated search advances only if the caller passes the last match as the new selection.
 */
#include "ide/find_in_script.h"

#include <QRegularExpression>

namespace brenvik::ide {
namespace {

// The caller must make sure that at + what.size() stays within text, because no bounds are checked
// here.
bool SameChars(const QString& text, int at, const QString& what, bool matchCase) {
    for (int i = 0; i < what.size(); ++i) {
        const QChar a = text[at + i];
        const QChar b = what[i];
        if (matchCase ? a != b : a.toUpper() != b.toUpper()) return false;
    }
    return true;
}

}  // namespace

bool IsWordDelimiter(QChar c) {
    const char16_t u = c.unicode();
    return !((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'));
}

namespace {

bool FindPattern(const QString& text, int selStart, int selLength, const QString& what,
                 const FindOptions& options, int& found, int* length) {
    QRegularExpression re(what, options.matchCase ? QRegularExpression::NoPatternOption
                                                  : QRegularExpression::CaseInsensitiveOption);
    if (!re.isValid()) return false;
    auto wordBounded = [&](int at, int len) {
        if (!options.wholeWord) return true;
        return (at == 0 || IsWordDelimiter(text[at - 1])) &&
               (at + len == text.size() || IsWordDelimiter(text[at + len]));
    };
    int best = -1;
    int bestLength = 0;
    const int from = options.down ? selStart + selLength : 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text, from);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int at = static_cast<int>(m.capturedStart());
        const int len = static_cast<int>(m.capturedLength());
        // The iterator only runs forward, so an upward search walks from the start of the text and
        // keeps the latest usable match until one starts at or after the selection.
        if (!options.down && at >= selStart) break;
        if (len == 0 || !wordBounded(at, len)) continue;
        best = at;
        bestLength = len;
        if (options.down) break;
    }
    if (best < 0) return false;
    found = best;
    if (length != nullptr) *length = bestLength;
    return true;
}

}  // namespace

bool FindInScript(const QString& text, int selStart, int selLength, const QString& what,
                  const FindOptions& options, int& found, int* length) {
    if (what.isEmpty() || text.isEmpty()) return false;
    if (options.regex) return FindPattern(text, selStart, selLength, what, options, found, length);
    // A plain match is as long as what, so length is set before any match is known; only the
    // return value tells whether there is one.
    if (length != nullptr) *length = static_cast<int>(what.size());
    const int m = static_cast<int>(what.size());
    const int n = static_cast<int>(text.size());
    if (m == 0 || n == 0) return false;
    const int last = options.down ? n - m : 0;
    int p = options.down ? selStart + selLength : selStart - m;
    if (options.down ? p > last : p < 0) return false;

    for (;;) {
        if (options.wholeWord) {
            if (options.down) {
                while (p < n && !IsWordDelimiter(text[p]))
                    ++p;
                while (p < n && IsWordDelimiter(text[p]))
                    ++p;
                if (p > last) return false;
            } else {
                // Going up, p first backs over delimiters to a word and then to its first
                // character. In "a cat b", a search for "cat" from the end starts at 4, moves back
                // to 2 and matches there.
                while (p >= 0 && IsWordDelimiter(text[p]))
                    --p;
                if (p < 0) return false;
                while (p > 0 && !IsWordDelimiter(text[p - 1]))
                    --p;
            }
        }
        if (SameChars(text, p, what, options.matchCase) &&
            (!options.wholeWord || p + m == n || IsWordDelimiter(text[p + m]))) {
            found = p;
            return true;
        }
        if (options.down) {
            if (++p > last) return false;
        } else {
            if (--p < last) return false;
        }
    }
}

}  // namespace brenvik::ide
