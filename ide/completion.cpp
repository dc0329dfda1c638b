/*
 * Works out which word the caret is in and what may replace it. The text before that word alone
 * selects the source of candidates: function names, variables, labels or command words. Whatever
 * was typed of the word then filters them without regard to case, and functions and commands also
 * get a call tip looked up in the reference.
 */
#include "ide/completion.h"

#include <QRegularExpression>
#include <set>
#include <string>

#include "engine/commands.h"
#include "engine/run_loop.h"
#include "functions/catalogue.h"
#include "ide/help_index.h"

namespace brenvik::ide {
namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// The heading of name's section in the reference and the first line of text below it.
QString TipOf(const HelpIndex* reference, const QString& name, bool function) {
    if (reference == nullptr) return {};
    // The "@" keeps a function apart from a command of the same name.
    const QString wanted = function ? QStringLiteral("@") + name : name;
    for (const HelpSection& s : reference->sections()) {
        const QString title = s.title;
        if (!title.startsWith(wanted, Qt::CaseInsensitive)) continue;
        const qsizetype after = wanted.size();
        // The name must end where the heading's word ends, so that a search for "IF" passes over a
        // heading such as "IFX".
        if (after < title.size() && IsWordChar(title[after])) continue;
        // The first line of prose after the heading; the form of the call, where the heading
        // has no parameters, from the line in backticks that shows it.
        const QString page = reference->pageText(s.page);
        // Searching for one "#" and a blank finds a heading of any level, since deeper ones end in
        // the same two characters.
        const qsizetype at = page.indexOf(QStringLiteral("# ") + title);
        QString first;
        QString form = title;
        if (at >= 0) {
            const QStringList rest = page.mid(at).split(u'\n');
            for (qsizetype i = 1; i < rest.size(); ++i) {
                const QString l = rest[i].trimmed();
                // The next heading ends the section, so a section without prose cannot borrow the
                // text of the one after it.
                if (l.startsWith(u'#')) break;
                if (l.startsWith(u'`') && form == title && !title.contains(u'(')) {
                    form = QString(l).remove(u'`').remove(u'*');
                    continue;
                }
                // Blank lines, further lines in backticks and table rows are not prose.
                if (l.isEmpty() || l.startsWith(u'`') || l.startsWith(u'|')) continue;
                first = l;
                break;
            }
        }
        return first.isEmpty() ? form : form + QStringLiteral(": ") + first;
    }
    return {};
}

}  // namespace

CompletionContext CompleteAt(const QString& line, int column, int count,
                             const std::function<QString(int)>& lineAt,
                             const HelpIndex* reference) {
    CompletionContext c;
    column = std::clamp(column, 0, static_cast<int>(line.size()));
    // Walks back over word characters only. For "GOTO st" with the caret at 7, start is 5, the
    // prefix "st" and head "GOTO "; text after the caret plays no part.
    int start = column;
    while (start > 0 && IsWordChar(line[start - 1]))
        --start;
    c.start = start;
    c.prefix = line.mid(start, column - start);
    // At the start of the line this is a null character, which matches neither "@" nor "%".
    const QChar before = start > 0 ? line[start - 1] : QChar();
    const QString head = line.left(start);

    if (before == u'@') {
        for (int i = 0; i < functions::kFunctionCount; ++i) {
            const QString name = QString::fromLatin1(functions::kFunctionNames[i].data(),
                                                     functions::kFunctionNames[i].size());
            if (name.startsWith(c.prefix, Qt::CaseInsensitive))
                c.candidates.push_back({name, TipOf(reference, name, true)});
        }
        return c;
    }
    if (before == u'%') {
        // The set drops duplicates and sorts; with the upper-casing, %a and %A give the single
        // candidate A.
        std::set<QString> used;
        static const QRegularExpression kVariable(QStringLiteral("%([A-Za-z])"));
        for (int i = 0; i < count; ++i) {
            auto it = kVariable.globalMatch(lineAt(i));
            while (it.hasNext())
                used.insert(it.next().captured(1).toUpper());
        }
        for (const QString& v : used) {
            // The names are single letters, so a prefix of two or more matches none.
            if (v.startsWith(c.prefix, Qt::CaseInsensitive)) c.candidates.push_back({v, {}});
        }
        return c;
    }
    // head must be just the jump word and at least one blank, so the second word after GOTO gets
    // no labels.
    static const QRegularExpression kJump(QStringLiteral("^\\s*(GOTO|GOSUB)\\s+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (kJump.match(head).hasMatch()) {
        for (int i = 0; i < count; ++i) {
            const QString l = lineAt(i);
            // As in block matching, a label needs its colon in the first column. Labels come in
            // script order, spelled as written.
            if (!l.startsWith(u':')) continue;
            const QString label = l.mid(1).trimmed().section(u' ', 0, 0);
            if (!label.isEmpty() && label.startsWith(c.prefix, Qt::CaseInsensitive))
                c.candidates.push_back({label, {}});
        }
        return c;
    }
    // Only blanks before the word make it the line's first. In any other place, such as the second
    // word of "INFO te", the list stays empty.
    if (head.trimmed().isEmpty()) {
        for (int i = 0; i < engine::kCommandCount; ++i) {
            const std::string_view n = engine::CommandName(static_cast<engine::Command>(i));
            // Some command numbers may have no name; they are not offered.
            if (n.empty()) continue;
            const QString name = QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
            if (name.startsWith(c.prefix, Qt::CaseInsensitive))
                c.candidates.push_back({name, TipOf(reference, name, false)});
        }
    }
    return c;
}

}  // namespace brenvik::ide
