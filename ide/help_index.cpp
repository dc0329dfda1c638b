/*
 * Builds the help's pages, sections and keyword index once, in the constructor, and then answers
 * lookups from them. The reference pages' headings become sections, and engine commands and
 * functions are matched against those headings by name. Generated pages stand in where the
 * reference has no suitable section. Later calls only read this data: resolve turns a jump
 * identifier into a target or a search key, and the keyword methods search the sorted index.
 */
#include "ide/help_index.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/commands.h"
#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "functions/catalogue.h"

namespace brenvik::ide {
namespace {

constexpr const char* kResourceFolder = ":/help";

// Gives the form in which keywords are compared: "@SHIFT" and "shift" both become "shift". Index
// entries and search keys must go through the same folding, or they would not meet.
QString Fold(const QString& s) {
    QString folded = s.toLower();
    if (folded.startsWith(QLatin1Char('@'))) folded.remove(0, 1);
    return folded;
}

// A text as Markdown shows it literally.
QString Escaped(const QString& s) {
    // The vertical bar is among the escaped characters because ErrorsPage puts such text into
    // table cells, where a bare one would end the cell.
    QString out;
    for (QChar c : s) {
        if (QStringLiteral("\\`*_[]<>#|").contains(c)) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Only the text is escaped; page and anchor go into the link as they are. Link("Loops", {"a.md",
// "loops"}) gives "[Loops](a.md#loops)", and an empty anchor leaves out the "#" part.
QString Link(const QString& text, const HelpTarget& t) {
    QString url = t.page;
    if (!t.anchor.isEmpty()) url += QLatin1Char('#') + t.anchor;
    return QLatin1Char('[') + Escaped(text) + QStringLiteral("](") + url + QLatin1Char(')');
}

// The headings of a Markdown text as Qt renders it, with their levels.
std::vector<std::pair<QString, int>> Headings(const QString& markdown) {
    // Letting Qt parse the Markdown gives titles without their markup, and a "#" inside a code
    // block is not taken for a heading. Ordinary blocks have level 0.
    QTextDocument doc;
    doc.setMarkdown(markdown);
    std::vector<std::pair<QString, int>> headings;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level > 0) headings.emplace_back(b.text().trimmed(), level);
    }
    return headings;
}

// Levenshtein distance with a single row: after round i, row[j] is the cost of turning the first i
// characters of a into the first j of b. For example, "cat" and "cut" are 1 apart. Case counts, so
// callers pass folded text.
int EditDistance(const QString& a, const QString& b) {
    std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // diagonal keeps the previous round's value for j - 1, which the row has already
        // overwritten by the time it is needed.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[static_cast<std::size_t>(j)];
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[static_cast<std::size_t>(j)] =
                std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row.back();
}

// The closest distance between word and the keyword or one of its words.
int Distance(const QString& word, const QString& folded) {
    int best = EditDistance(word, folded);
    // Splitting lets a misspelt word find a longer keyword: "referense" is far from "command
    // reference" as a whole but only 1 away from its second word.
    static const QRegularExpression kWords(QStringLiteral("[^\\w]+"));
    for (const QString& part : folded.split(kWords, Qt::SkipEmptyParts))
        best = std::min(best, EditDistance(word, part));
    return best;
}

QString CommandWord(engine::Command c) {
    return QString::fromLatin1(engine::CommandName(c));
}

QString FunctionWord(int f) {
    return QString::fromLatin1(functions::FunctionName(f));
}

// One line of a page's list.
QString ListItem(const QString& item) {
    return QStringLiteral("- ") + item + QLatin1Char('\n');
}

// A reference page: its heading and introduction, then every name (behind prefix) in alphabetical
// order, each linked to the section that section(name) gives, or marked as not described yet.
QString ReferenceList(QString page, QStringList names, const QString& prefix,
                      const std::function<const HelpSection*(const QString&)>& section) {
    // The names carry no prefix yet, so they are sorted and looked up bare; the prefix is added
    // only to the text shown.
    names.sort();
    for (const QString& name : names) {
        const HelpSection* s = section(name);
        const QString text = prefix + name;
        page += ListItem(s != nullptr ? Link(text, {s->page, s->anchor})
                                      : Escaped(text) + QStringLiteral(" (not described yet)"));
    }
    return page;
}

// Every error message with its code.
QString ErrorsPage() {
    QString page = QStringLiteral(
        "# Error messages\n\nA failing line ends the run and shows its number, its text and one "
        "of these messages. A breakpoint and Stop show theirs too, and the run can be "
        "continued.\n\n| Code | Message |\n|---|---|\n");
    // Codes without a message are gaps in the numbering and get no row.
    for (int code = 1; code <= 255; ++code) {
        const std::string_view message = engine::ErrorMessage(code);
        if (message.empty()) continue;
        // The message is filled in last, so a percent sign followed by a digit inside it is not
        // taken for another place marker.
        page += QStringLiteral("| %1 | %2 |\n")
                    .arg(code)
                    .arg(Escaped(
                        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))));
    }
    return page;
}

QString HowToUsePage() {
    return QStringLiteral(
        "# How to Use Help\n\n"
        "The help window shows the reference of the Brenvik language.\n\n"
        "- **Back** and **Forward** (Alt+Left, Alt+Right) go through the pages "
        "you have seen.\n"
        "- **Contents** shows the list of all pages.\n"
        "- **Index** shows the keyword index beside the page: every command, "
        "every function and every heading. Type the beginning of a keyword in "
        "the field above the list; the list keeps the keywords that begin with "
        "it. Enter or a double click opens the keyword's section.\n"
        "- Links in a page open the page or section they name.\n\n"
        "From the script window:\n\n"
        "- **F1** opens the contents.\n"
        "- **Help at Cursor** in the editor's popup menu opens the section of "
        "the command or @ function the caret stands in.\n"
        "- **Search for Help On** (Ctrl+F1) opens the index on the selected "
        "text.\n"
        "- The **Help** button of the script error dialog opens the error "
        "messages.\n\n"
        "A topic that has no section yet opens the index on the nearest "
        "keywords.\n");
}

}  // namespace

// The order of the steps matters. Sorting the pages first fixes the order of the sections, which
// settles ties between equally good headings. The sections must be complete before makePages and
// makeIndex run, since both look names up in them.
HelpIndex::HelpIndex(QList<HelpPage> reference) : reference_(std::move(reference)) {
    std::sort(reference_.begin(), reference_.end(),
              [](const HelpPage& a, const HelpPage& b) { return a.name < b.name; });
    for (const HelpPage& page : reference_) {
        const auto headings = Headings(page.markdown);
        QStringList titles;
        for (const auto& h : headings)
            titles << h.first;
        // The anchors are made for one page at a time, so repeated headings are numbered afresh on
        // each page.
        const QStringList anchors = Anchors(titles);
        for (std::size_t i = 0; i < headings.size(); ++i) {
            sections_.push_back({page.name, anchors[static_cast<qsizetype>(i)], headings[i].first,
                                 headings[i].second});
        }
    }
    makePages();
    makeIndex();
}

// The headings must come in page order, because the numbering of repeats depends on it: "Notes",
// "Notes" and "Use (short)" give "notes", "notes-1" and "use-short". Characters other than
// letters, digits, "-", "_" and blanks are dropped.
QStringList HelpIndex::Anchors(const QStringList& headings) {
    QStringList anchors;
    std::map<QString, int> seen;
    for (const QString& heading : headings) {
        QString slug;
        for (QChar c : heading.toLower()) {
            if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')) {
                slug += c;
            } else if (c == QLatin1Char(' ')) {
                slug += QLatin1Char('-');
            }
        }
        const int n = seen[slug]++;
        anchors << (n == 0 ? slug : slug + QLatin1Char('-') + QString::number(n));
    }
    return anchors;
}

// Looks through the reference pages before the made ones. An empty result may also mean a page
// that exists but has no text.
QString HelpIndex::pageText(const QString& name) const {
    for (const QList<HelpPage>* pages : {&reference_, &made_}) {
        for (const HelpPage& page : *pages) {
            if (page.name == name) return page.markdown;
        }
    }
    return {};
}

QStringList HelpIndex::pageNames() const {
    QStringList names;
    for (const QList<HelpPage>* pages : {&reference_, &made_}) {
        for (const HelpPage& page : *pages)
            names << page.name;
    }
    return names;
}

// The best section for a name: one whose heading begins with it before one that names it later
// on, a higher heading before a lower one, an earlier before a later.
namespace {

// Returns a pointer into sections, or null when no title matches; it stays valid only while the
// vector is unchanged.
const HelpSection* BestSection(const std::vector<HelpSection>& sections,
                               const QRegularExpression& name) {
    const HelpSection* best = nullptr;
    std::tuple<int, int> bestRank;
    for (const HelpSection& s : sections) {
        const QRegularExpressionMatch m = name.match(s.title);
        if (!m.hasMatch()) continue;
        // Position outweighs level. For the name IF, a level 3 heading "IF" ranks {0, 3} and beats
        // a level 1 heading "Using IF", which ranks {1, 1}. The strict comparison below keeps the
        // earlier of two equal ranks.
        const std::tuple<int, int> rank{m.capturedStart() == 0 ? 0 : 1, s.level};
        if (best == nullptr || rank < bestRank) {
            best = &s;
            bestRank = rank;
        }
    }
    return best;
}

}  // namespace

// The match minds case, unlike the one in functionSection, so the ordinary word "if" in a heading
// is not taken for the command IF. Null means that no heading names the command.
const HelpSection* HelpIndex::commandSection(const QString& name) const {
    // A command word as the reference writes it: in capitals, not part of a longer word, of an
    // @ function's name or of a variable.
    const QRegularExpression re(QStringLiteral("(?<![\\w@%])") + QRegularExpression::escape(name) +
                                QStringLiteral("(?!\\w)"));
    return BestSection(sections_, re);
}

// The lookahead keeps a name from matching the start of a longer one: "@LEN" is not found in
// "@LENGTH".
const HelpSection* HelpIndex::functionSection(const QString& name) const {
    const QRegularExpression re(
        QStringLiteral("@") + QRegularExpression::escape(name) + QStringLiteral("(?!\\w)"),
        QRegularExpression::CaseInsensitiveOption);
    return BestSection(sections_, re);
}

// Here only the level decides, not where in the title the match lies; among headings of the same
// level the first one wins. The pattern is a regular expression and is not escaped.
const HelpSection* HelpIndex::sectionMatching(const QString& pattern) const {
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    const HelpSection* best = nullptr;
    for (const HelpSection& s : sections_) {
        if (re.match(s.title).hasMatch() && (best == nullptr || s.level < best->level)) best = &s;
    }
    return best;
}

// There is always a target: the reference's own section when a heading matches, else the top of
// the made page.
HelpTarget HelpIndex::specialTarget(const QString& pattern, const char* madePage) const {
    if (const HelpSection* s = sectionMatching(pattern)) return {s->page, s->anchor};
    return {QString::fromLatin1(madePage), {}};
}

// The first suitable page in name order wins, not the first name tested here. Capitals sort before
// small letters, so "README.md" is chosen before "index.md".
QString HelpIndex::contentsPage() const {
    for (const HelpPage& page : reference_) {
        const QString lower = page.name.toLower();
        if (lower == QLatin1String("readme.md") || lower == QLatin1String("index.md") ||
            lower == QLatin1String("contents.md")) {
            return page.name;
        }
    }
    return QString::fromLatin1(kContentsPage);
}

namespace {

// These patterns go to sectionMatching, which ignores case. The word boundaries keep them from
// matching inside longer words.
const QString kCommandReference = QStringLiteral("\\bcommand reference\\b");
const QString kFunctionReference = QStringLiteral("\\bfunction reference\\b");
const QString kErrorMessages = QStringLiteral("\\berror (messages|codes)\\b");
const QString kMakeExe = QStringLiteral("\\bmake ?exe\\b");

}  // namespace

// Prefixes are recognised in any case, but the word behind them is cut from the original
// identifier, so a key that goes back to the index keeps the user's spelling. For "key_if" the
// word is "if", it is looked up as "IF", and the section is then sought under the name the command
// table gives.
HelpJump HelpIndex::resolve(const QString& identifier) const {
    const QString lower = identifier.toLower();
    auto found = [](const HelpTarget& t) { return HelpJump{true, t, {}}; };
    if (lower == QLatin1String("contents")) return found({contentsPage(), {}});
    if (lower == QLatin1String("cmdref")) {
        return found(specialTarget(kCommandReference, kCommandsPage));
    }
    if (lower == QLatin1String("funcref")) {
        return found(specialTarget(kFunctionReference, kFunctionsPage));
    }
    if (lower == QLatin1String("error_messages")) {
        return found(specialTarget(kErrorMessages, kErrorsPage));
    }
    if (lower == QLatin1String("makeexe")) {
        // No page is made for this topic, so without a heading in the reference the jump falls
        // back to the index, opened on "Make EXE".
        if (const HelpSection* s = sectionMatching(kMakeExe)) return found({s->page, s->anchor});
        return {false, {}, QStringLiteral("Make EXE")};
    }
    if (lower.startsWith(QLatin1String("key_"))) {
        const QString word = identifier.mid(4);
        // The command table takes the word upper-cased in a..z only.
        std::u32string upper = word.toStdU32String();
        for (char32_t& c : upper) {
            if (c >= U'a' && c <= U'z') c -= 32;
        }
        engine::Command command;
        // An unknown word is returned as it was typed. Once the lookup succeeds, the command's
        // name from the table is used instead, which for a shortened word is a better key.
        if (!engine::LookupCommand(upper, command)) return {false, {}, word};
        const QString name = CommandWord(command);
        if (const HelpSection* s = commandSection(name)) return found({s->page, s->anchor});
        return {false, {}, name};
    }
    if (lower.startsWith(QLatin1String("fn_"))) {
        const QString word = identifier.mid(3);
        int function = 0;
        if (!functions::LookupFunction(word.toStdU32String(), function)) {
            // The "@" shows the user that a function was meant; Fold removes it again when the
            // index is searched.
            return {false, {}, QLatin1Char('@') + word};
        }
        const QString name = FunctionWord(function);
        if (const HelpSection* s = functionSection(name)) return found({s->page, s->anchor});
        return {false, {}, QLatin1Char('@') + name};
    }
    return {false, {}, identifier};
}

// Needs the finished sections, because each list links its names to them. The loops turn every
// number from 0 up to the count into a command or function, so both tables must be numbered
// without gaps.
void HelpIndex::makePages() {
    QStringList commands;
    for (int i = 0; i < engine::kCommandCount; ++i)
        commands << CommandWord(static_cast<engine::Command>(i));
    made_.push_back({QString::fromLatin1(kCommandsPage),
                     ReferenceList(QStringLiteral("# Command reference\n\nEvery command of the "
                                                  "language. A command can be shortened as long "
                                                  "as the shorter word means no other "
                                                  "command.\n\n"),
                                   commands, QString(),
                                   [this](const QString& n) { return commandSection(n); })});

    QStringList functions;
    for (int i = 0; i < functions::kFunctionCount; ++i)
        functions << FunctionWord(i);
    made_.push_back({QString::fromLatin1(kFunctionsPage),
                     ReferenceList(QStringLiteral("# Function reference\n\nEvery @ function of "
                                                  "the language, written as "
                                                  "@NAME(arguments).\n\n"),
                                   functions, QStringLiteral("@"),
                                   [this](const QString& n) { return functionSection(n); })});

    made_.push_back({QString::fromLatin1(kErrorsPage), ErrorsPage()});
    made_.push_back({QString::fromLatin1(kHowToUsePage), HowToUsePage()});
    made_.push_back({QString::fromLatin1(kContentsPage), madeContents()});
}

QString HelpIndex::madeContents() const {
    // The reference's pages by their titles, then the pages made here.
    QString contents = QStringLiteral("# Contents\n\n");
    for (const HelpPage& page : reference_) {
        // The file name serves as the title of a page that has no headings.
        QString title = page.name;
        for (const HelpSection& s : sections_) {
            if (s.page == page.name) {
                // The sections keep the page's own order, so the first hit is its first heading,
                // whatever its level.
                title = s.title;
                break;
            }
        }
        contents += ListItem(Link(title, {page.name, {}}));
    }
    contents += QLatin1Char('\n');
    contents += ListItem(
        Link(QStringLiteral("Command reference"), specialTarget(kCommandReference, kCommandsPage)));
    contents += ListItem(Link(QStringLiteral("Function reference"),
                              specialTarget(kFunctionReference, kFunctionsPage)));
    contents += ListItem(
        Link(QStringLiteral("Error messages"), specialTarget(kErrorMessages, kErrorsPage)));
    contents +=
        ListItem(Link(QStringLiteral("How to Use Help"), {QString::fromLatin1(kHowToUsePage), {}}));
    return contents;
}

// The first entry for a keyword wins, and a later one is dropped together with its target.
// makeIndex therefore adds entries in order of precedence. The scan does not need entries_ to be
// sorted, which it is not until the end of makeIndex.
void HelpIndex::addEntry(const QString& keyword, const HelpTarget& target) {
    // The command SHIFT and the function @SHIFT are two keywords; a heading that repeats a
    // keyword in another case is none.
    for (const Entry& e : entries_) {
        if (e.keyword.compare(keyword, Qt::CaseInsensitive) == 0) return;
    }
    entries_.push_back({keyword, Fold(keyword), target});
}

// Collects the entries, sorts them and copies their keywords into keywords_. It is meant to run
// once, since it appends to both lists without clearing them.
void HelpIndex::makeIndex() {
    // The names a user writes come first, so that a heading that repeats one does not take its
    // entry.
    for (int i = 0; i < engine::kCommandCount; ++i) {
        const QString name = CommandWord(static_cast<engine::Command>(i));
        const HelpSection* s = commandSection(name);
        // A command without a section still gets its keyword, which then leads to the made command
        // list.
        addEntry(name, s != nullptr ? HelpTarget{s->page, s->anchor}
                                    : HelpTarget{QString::fromLatin1(kCommandsPage), {}});
    }
    for (int i = 0; i < functions::kFunctionCount; ++i) {
        const QString name = FunctionWord(i);
        const HelpSection* s = functionSection(name);
        addEntry(QLatin1Char('@') + name,
                 s != nullptr ? HelpTarget{s->page, s->anchor}
                              : HelpTarget{QString::fromLatin1(kFunctionsPage), {}});
    }
    addEntry(QStringLiteral("Contents"), {contentsPage(), {}});
    addEntry(QStringLiteral("Command reference"), specialTarget(kCommandReference, kCommandsPage));
    addEntry(QStringLiteral("Function reference"),
             specialTarget(kFunctionReference, kFunctionsPage));
    // All the messages share this one target: a message's keyword opens the error messages as a
    // whole, not its own row.
    const HelpTarget errors = specialTarget(kErrorMessages, kErrorsPage);
    addEntry(QStringLiteral("Error messages"), errors);
    for (int code = 1; code <= 255; ++code) {
        const std::string_view message = engine::ErrorMessage(code);
        if (!message.empty()) {
            addEntry(QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())),
                     errors);
        }
    }
    addEntry(QStringLiteral("How to Use Help"), {QString::fromLatin1(kHowToUsePage), {}});

    // Headings: a title that several pages use is told apart by its page's title.
    std::map<QString, int> uses;
    for (const HelpSection& s : sections_)
        ++uses[Fold(s.title)];
    // try_emplace keeps the first title stored for a page, so later headings do not replace it.
    std::map<QString, QString> pageTitles;
    for (const HelpSection& s : sections_)
        pageTitles.try_emplace(s.page, s.title);
    for (const HelpSection& s : sections_) {
        QString keyword = s.title;
        // If pages titled "Files" and "Printing" both have a level 2 heading "Examples", the
        // keywords become "Examples (Files)" and "Examples (Printing)". A level 1 heading keeps
        // its bare title. Repeats within one page get the same keyword, and addEntry keeps the
        // first.
        if (uses[Fold(s.title)] > 1 && s.level > 1) {
            keyword += QStringLiteral(" (") + pageTitles[s.page] + QLatin1Char(')');
        }
        addEntry(keyword, {s.page, s.anchor});
    }

    // A keyword that starts with a number (the error messages) sorts by that number.
    auto number = [](const QString& k) {
        qsizetype n = 0;
        while (n < k.size() && k[n].isDigit())
            ++n;
        // At most 18 digits are converted, because any number of that length fits in a long long.
        // A keyword that starts with no digit gives -1.
        return n == 0 ? -1LL : k.left(std::min<qsizetype>(n, 18)).toLongLong();
    };
    std::sort(entries_.begin(), entries_.end(), [&number](const Entry& a, const Entry& b) {
        const long long na = number(a.folded);
        const long long nb = number(b.folded);
        // Compared as text, "10" would come before "9"; as numbers, 9 comes first. Keywords with a
        // number precede all others, and equal numbers are left to the text comparison.
        if (na >= 0 && nb >= 0 && na != nb) return na < nb;
        if ((na >= 0) != (nb >= 0)) return na >= 0;
        // SHIFT and @SHIFT fold to the same text, so the keyword itself breaks the tie and puts
        // the one with "@" first.
        return std::tie(a.folded, a.keyword) < std::tie(b.folded, b.keyword);
    });
    // Copied only after the sort, so that keywords_ has the same order as entries_.
    for (const Entry& e : entries_)
        keywords_ << e.keyword;
}

// The keyword must be spelt exactly as the index lists it, case and "@" included; nothing is
// folded here.
HelpTarget HelpIndex::targetOf(const QString& keyword) const {
    for (const Entry& e : entries_) {
        if (e.keyword == keyword) return e.target;
    }
    return {contentsPage(), {}};
}

// entries_ is already sorted, so the matches come out in index order.
QStringList HelpIndex::beginningWith(const QString& key) const {
    const QString folded = Fold(key);
    QStringList matches;
    for (const Entry& e : entries_) {
        if (e.folded.startsWith(folded)) matches << e.keyword;
    }
    return matches;
}

// Each stage runs only when the one before it found nothing. max limits the last stage alone; the
// first two return every match.
QStringList HelpIndex::nearest(const QString& word, int max) const {
    QStringList matches = beginningWith(word);
    if (!matches.isEmpty()) return matches;
    const QString folded = Fold(word);
    for (const Entry& e : entries_) {
        if (e.folded.contains(folded)) matches << e.keyword;
    }
    if (!matches.isEmpty()) return matches;
    std::vector<std::pair<int, const Entry*>> ranked;
    for (const Entry& e : entries_)
        ranked.emplace_back(Distance(folded, e.folded), &e);
    // A stable sort keeps equally distant keywords in index order, so the same word gives the same
    // list each time.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < ranked.size() && static_cast<int>(i) < max; ++i)
        matches << ranked[i].second->keyword;
    return matches;
}

// A page that cannot be opened is left out without notice. HelpIndex also accepts an empty list:
// its made pages and the names from the engine's tables are still there.
QList<HelpPage> ShippedHelpPages() {
    QList<HelpPage> pages;
    const QDir dir(QString::fromLatin1(kResourceFolder));
    for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        pages.push_back({name, QString::fromUtf8(file.readAll())});
    }
    return pages;
}

}  // namespace brenvik::ide
