// The help topics: every jump identifier of the environment, every command word and function
// name the engine's tables accept (abbreviated, in any case), the keyword index and its filter,
// on pages made for the test and on the pages shipped with the program.
#include <QRegularExpression>
#include <QtTest>

#include "engine/commands.h"
#include "engine/run_loop.h"
#include "functions/catalogue.h"
#include "ide/help_index.h"

using brenvik::ide::HelpIndex;
using brenvik::ide::HelpJump;
using brenvik::ide::HelpPage;
using brenvik::ide::HelpSection;
using brenvik::ide::HelpTarget;

namespace {

// Feeds help pages in Markdown to HelpIndex and checks where identifiers lead. resolve() takes an
// identifier such as key_WAIT or fn_UPPER and gives either a target, made of a page and an anchor,
// or a key at which to open the index. SectionOf turns a target back into its section, so that
// titles can be compared. The names come from the engine's tables through CommandWord and
// FunctionWord, so a new command or function is tested without a change here. Each test builds its
// own index, from made pages, from none or from the shipped ones.
QString CommandWord(int i) {
    return QString::fromLatin1(
        brenvik::engine::CommandName(static_cast<brenvik::engine::Command>(i)));
}

// Gives the name without its "@"; callers put the "@" in front where a heading or keyword carries
// it.
QString FunctionWord(int i) {
    return QString::fromLatin1(brenvik::functions::FunctionName(i));
}

// A reference with a section for every command and every function, written as a reference
// would: commands on one page (some grouped in one heading), functions on another.
QList<HelpPage> FullReference() {
    // The heading that mentions WAIT stands before the section "WAIT parameters", so a lookup that
    // took the first mention would end in the wrong place.
    QString commands = QStringLiteral(
        "# Commands\n\nRun control comes first.\n\n"
        "## Run control and WAIT\n\nText.\n\n");
    for (int i = 0; i < brenvik::engine::kCommandCount; ++i) {
        commands += QStringLiteral("## %1 parameters\n\nWhat %1 does.\n\n").arg(CommandWord(i));
    }
    QString functions = QStringLiteral("# Functions\n\n");
    for (int i = 0; i < brenvik::functions::kFunctionCount; ++i) {
        functions += QStringLiteral("## `@%1(text)`\n\nWhat it gives.\n\n").arg(FunctionWord(i));
    }
    const QString errors = QStringLiteral("# Error messages\n\n## 1 Invalid Command\n\nText.\n");
    const QString exe = QStringLiteral("# Scripts as programs\n\n## Make EXE\n\nText.\n");
    return {{QStringLiteral("commands.md"), commands},
            {QStringLiteral("functions.md"), functions},
            {QStringLiteral("errors.md"), errors},
            {QStringLiteral("make-exe.md"), exe}};
}

// Page and anchor are compared together because an anchor may occur on several pages: two of them
// can both have a section on-linux. The result is null when no section matches. Otherwise it
// points to an element of the list the index gives, so the index has to outlive its use.
const HelpSection* SectionOf(const HelpIndex& index, const HelpTarget& t) {
    for (const HelpSection& s : index.sections()) {
        if (s.page == t.page && s.anchor == t.anchor) return &s;
    }
    return nullptr;
}

// Whether a heading names the command word as the reference writes it.
bool NamesCommand(const QString& title, const QString& name) {
    // The name may not follow a word character, "@" or "%", nor run on into a word character: IF
    // is found in "IF and @NOT(x)" but not in "@IF", and RUN is not found in RUNH. The name enters
    // the pattern unescaped, so it may hold no character with a special meaning there.
    return QRegularExpression(QStringLiteral("(?<![\\w@%])") + name + QStringLiteral("(?!\\w)"))
        .match(title)
        .hasMatch();
}

bool NamesFunction(const QString& title, const QString& name) {
    return title.contains(QLatin1Char('@') + name, Qt::CaseInsensitive);
}

// Every prefix of name that the table still reads as name, and the name run on into text
// after it.
template <class Lookup>
QStringList AcceptedWords(const QString& name, Lookup accepts) {
    QStringList words;
    // Lengths run from 1 to the whole name, so the empty word is not tried: for WAIT the
    // candidates are W, WA, WAI and WAIT. A refused prefix is left out but does not stop the
    // longer ones from being tried.
    for (qsizetype n = 1; n <= name.size(); ++n) {
        if (accepts(name.left(n))) words << name.left(n);
    }
    return words;
}

// Every word the table reads as name (its prefixes that still mean it), as written and in lower
// case, after prefix, reaches the section titled title.
template <class Accepts>
void ExpectWordsReach(const HelpIndex& index, const QString& prefix, const QString& name,
                      const QString& title, Accepts accepts) {
    // A check that fails in here returns from this helper alone, so the calling test has to look
    // at QTest::currentTestFailed() afterwards.
    const QStringList words = AcceptedWords(name, accepts);
    // Without this check the list could be empty, and the loops below would pass with nothing
    // compared.
    QVERIFY2(words.contains(name), qPrintable(name));
    for (const QString& w : words) {
        for (const QString& written : {w, w.toLower()}) {
            const HelpJump j = index.resolve(prefix + written);
            QVERIFY2(j.found, qPrintable(written));
            const HelpSection* s = SectionOf(index, j.target);
            QVERIFY2(s != nullptr, qPrintable(written));
            QCOMPARE(s->title, title);
        }
    }
}

}  // namespace

class HelpIndexTest : public QObject {
    Q_OBJECT

  private slots:
    void everyCommandWordReachesItsSection() {
        const HelpIndex index(FullReference());
        for (int i = 0; i < brenvik::engine::kCommandCount; ++i) {
            const QString name = CommandWord(i);
            ExpectWordsReach(index, QStringLiteral("key_"), name,
                             name + QStringLiteral(" parameters"), [&](const QString& w) {
                                 // c has no value yet; the && keeps it from being read unless the
                                 // lookup succeeded. Comparing it with i leaves out a prefix that
                                 // the table gives to another command.
                                 brenvik::engine::Command c;
                                 return brenvik::engine::LookupCommand(w.toStdU32String(), c) &&
                                        static_cast<int>(c) == i;
                             });
            // Stops at the first command that fails, so its message is not followed by those of
            // the commands after it.
            if (QTest::currentTestFailed()) return;
        }
    }

    void everyFunctionNameReachesItsSection() {
        const HelpIndex index(FullReference());
        for (int i = 0; i < brenvik::functions::kFunctionCount; ++i) {
            const QString name = FunctionWord(i);
            ExpectWordsReach(index, QStringLiteral("fn_"), name,
                             QStringLiteral("@%1(text)").arg(name), [&](const QString& w) {
                                 int f = 0;
                                 return brenvik::functions::LookupFunction(w.toStdU32String(), f) &&
                                        f == i;
                             });
            if (QTest::currentTestFailed()) return;
        }
    }

    void identifiersReachTheirTopics_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");  // empty: the top of the page

        // The made reference has no contents page, so the index supplies one itself; the names of
        // such pages begin with an underscore.
        QTest::addRow("contents") << "contents"
                                  << "_contents.md"
                                  << "";
        QTest::addRow("cmdref without a reference heading") << "cmdref"
                                                            << "_commands.md"
                                                            << "";
        QTest::addRow("funcref") << "funcref"
                                 << "_functions.md"
                                 << "";
        QTest::addRow("Error_Messages") << "Error_Messages"
                                        << "errors.md"
                                        << "Error messages";
        QTest::addRow("makeexe") << "makeexe"
                                 << "make-exe.md"
                                 << "Make EXE";
        // The abbreviation is read as WAIT, and the section that begins with the name wins over
        // the earlier "Run control and WAIT".
        QTest::addRow("key_wai is WAIT") << "key_wai"
                                         << "commands.md"
                                         << "WAIT parameters";
        QTest::addRow("key_ in capitals") << "KEY_If"
                                          << "commands.md"
                                          << "IF parameters";
        // The command at the beginning of the word counts, here GOTO, and the IF run on behind it
        // is ignored.
        QTest::addRow("a run-on word") << "key_GOTOIF"
                                       << "commands.md"
                                       << "GOTO parameters";
        QTest::addRow("fn_ in lower case") << "fn_substr"
                                           << "functions.md"
                                           << "@SUBSTR(text)";
        QTest::addRow("fn_SUB is SUBSTR") << "fn_SUB"
                                          << "functions.md"
                                          << "@SUBSTR(text)";
    }

    void identifiersReachTheirTopics() {
        QFETCH(QString, identifier);
        QFETCH(QString, page);
        QFETCH(QString, heading);
        const HelpIndex index(FullReference());
        const HelpJump j = index.resolve(identifier);
        QVERIFY(j.found);
        QCOMPARE(j.target.page, page);
        // An empty heading stands for the top of a page: the anchor must be empty, and the page
        // must have text, which shows that the index can really deliver it.
        if (heading.isEmpty()) {
            QCOMPARE(j.target.anchor, QString());
            QVERIFY(!index.pageText(page).isEmpty());
        } else {
            const HelpSection* s = SectionOf(index, j.target);
            QVERIFY(s != nullptr);
            QCOMPARE(s->title, heading);
        }
    }

    void unknownIdentifiersOpenTheIndex_data() {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("key");
        QTest::addRow("a word no command begins with") << "key_FROB"
                                                       << "FROB";
        QTest::addRow("an empty word (an empty line)") << "key_"
                                                       << "";
        QTest::addRow("a variable") << "key_%A"
                                    << "%A";
        // The prefix fn_ turns into "@", since the index lists functions with it.
        QTest::addRow("an unknown function") << "fn_FROB"
                                             << "@FROB";
        QTest::addRow("no identifier at all") << "Glossary"
                                              << "Glossary";
    }

    void unknownIdentifiersOpenTheIndex() {
        QFETCH(QString, identifier);
        QFETCH(QString, key);
        const HelpIndex index(FullReference());
        const HelpJump j = index.resolve(identifier);
        QVERIFY(!j.found);
        QCOMPARE(j.key, key);
        QVERIFY(!index.nearest(j.key).isEmpty());
    }

    void aTopicWithoutItsSectionOpensTheIndexOnItsName() {
        // This page has no section for a command, a function or Make EXE, so the names below are
        // known but have no section to lead to.
        const HelpIndex index({{QStringLiteral("a.md"), QStringLiteral("# A\n\n## Other\n")}});
        const HelpJump wait = index.resolve(QStringLiteral("key_wai"));
        QVERIFY(!wait.found);
        QCOMPARE(wait.key, QStringLiteral("WAIT"));
        const HelpJump upper = index.resolve(QStringLiteral("fn_upp"));
        QVERIFY(!upper.found);
        QCOMPARE(upper.key, QStringLiteral("@UPPER"));
        const HelpJump exe = index.resolve(QStringLiteral("makeexe"));
        QVERIFY(!exe.found);
        // The error messages are a page the viewer makes from the engine's table.
        const HelpJump errors = index.resolve(QStringLiteral("Error_Messages"));
        QVERIFY(errors.found);
        QCOMPARE(errors.target.page, QStringLiteral("_errors.md"));
        QVERIFY(index.pageText(QStringLiteral("_errors.md"))
                    .contains(QStringLiteral("Label not found")));
        QVERIFY(index.pageText(QStringLiteral("_errors.md"))
                    .contains(QStringLiteral("Breakpoint reached")));
    }

    void headingsArePreferredWhereTheyBeginWithTheName() {
        // RUN is mentioned in the first two headings, but the third begins with it and is taken.
        // RUNH and PRINT begin no heading and get the one that names them. WINDOW gets its own
        // heading ahead of WINDOW ACTIVATE, and IF is not confused with @IF.
        const HelpIndex index(
            {{QStringLiteral("a.md"), QStringLiteral("# Run control and RUN\n\n"
                                                     "## Starting programs with RUN\n\n"
                                                     "## RUN, RUNH and PRINT\n\n"
                                                     "## WINDOW\n\n### WINDOW ACTIVATE\n\n"
                                                     "## IF and @NOT(x)\n\n## @IF\n")}});
        auto title = [&](const char* id) {
            const HelpJump j = index.resolve(QString::fromLatin1(id));
            // A failed lookup and a missing section both give an empty title, so the comparison
            // fails with a readable message and no null pointer is followed.
            const HelpSection* s = j.found ? SectionOf(index, j.target) : nullptr;
            return s != nullptr ? s->title : QString();
        };
        QCOMPARE(title("key_RUN"), QStringLiteral("RUN, RUNH and PRINT"));
        QCOMPARE(title("key_RUNH"), QStringLiteral("RUN, RUNH and PRINT"));
        QCOMPARE(title("key_print"), QStringLiteral("RUN, RUNH and PRINT"));
        QCOMPARE(title("key_WINDOW"), QStringLiteral("WINDOW"));
        QCOMPARE(title("key_IF"), QStringLiteral("IF and @NOT(x)"));
        QCOMPARE(title("fn_NOT"), QStringLiteral("IF and @NOT(x)"));
    }

    void anchorsAreGitHubs_data() {
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QStringList>("anchors");
        // Letters become lower case, punctuation is dropped and each blank turns into a hyphen. In
        // the third heading the & goes but the blanks on both sides of it stay, hence the two
        // hyphens in files-drives--more.
        QTest::addRow("punctuation and blanks")
            << QStringList{"@SYSINFO(item)", "RUN, RUNH and PRINT", "Files, drives & more"}
            << QStringList{"sysinfoitem", "run-runh-and-print", "files-drives--more"};
        // The first use keeps the plain anchor and later ones count from 1, which is why Anchors()
        // takes the whole list of headings at once.
        QTest::addRow("repeats are numbered")
            << QStringList{"On Linux", "On Linux", "On Linux"}
            << QStringList{"on-linux", "on-linux-1", "on-linux-2"};
        QTest::addRow("letters outside ASCII")
            << QStringList{QStringLiteral("Caf\u00e9 Z\u00fcrich")}
            << QStringList{QStringLiteral("caf\u00e9-z\u00fcrich")};
    }

    void anchorsAreGitHubs() {
        QFETCH(QStringList, headings);
        QFETCH(QStringList, anchors);
        QCOMPARE(HelpIndex::Anchors(headings), anchors);
    }

    void theIndexHoldsEveryNameAndHeading() {
        const HelpIndex index(
            {{QStringLiteral("a.md"), QStringLiteral("# Date and time\n\n## On Linux\n")},
             {QStringLiteral("b.md"),
              QStringLiteral("# Files\n\n## On Linux\n\n## WAIT seconds\n")}});
        const QStringList& k = index.keywords();
        for (int i = 0; i < brenvik::engine::kCommandCount; ++i)
            QVERIFY2(k.contains(CommandWord(i)), qPrintable(CommandWord(i)));
        for (int i = 0; i < brenvik::functions::kFunctionCount; ++i)
            QVERIFY2(k.contains(QLatin1Char('@') + FunctionWord(i)), qPrintable(FunctionWord(i)));
        QVERIFY(k.contains(QStringLiteral("WAIT seconds")));
        QVERIFY(k.contains(QStringLiteral("Error messages")));
        QVERIFY(k.contains(QStringLiteral("Label not found")));
        // A heading several pages use is told apart by its page.
        QVERIFY(k.contains(QStringLiteral("On Linux (Date and time)")));
        QVERIFY(k.contains(QStringLiteral("On Linux (Files)")));
        // WAIT has its section now; an entry without one leads to the made command list.
        QCOMPARE(index.targetOf(QStringLiteral("WAIT")),
                 (HelpTarget{QStringLiteral("b.md"), QStringLiteral("wait-seconds")}));
        QCOMPARE(index.targetOf(QStringLiteral("GOTO")).page, QStringLiteral("_commands.md"));
        // Sorted without regard to case or the "@".
        QStringList sorted = k;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            // Both sides are folded the same way, so @SUBSTR is placed as substr, among the words
            // with s.
            auto fold = [](QString s) {
                s = s.toLower();
                if (s.startsWith(QLatin1Char('@'))) s.remove(0, 1);
                return s;
            };
            return fold(a) < fold(b);
        });
        QCOMPARE(k, sorted);
    }

    void numberedKeywordsSortByTheirNumber() {
        const HelpIndex index(
            {{QStringLiteral("e.md"), QStringLiteral("# Errors\n\n## 10 Ten\n\n## 2 Two\n\n## 19 "
                                                     "Nineteen\n\n## 1 One\n")}});
        QStringList numbered;
        for (const QString& k : index.keywords()) {
            if (!k.isEmpty() && k[0].isDigit()) numbered << k;
        }
        QCOMPARE(numbered, (QStringList{"1 One", "2 Two", "10 Ten", "19 Nineteen"}));
    }

    void theFilterKeepsKeywordsThatBeginWithTheKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("someExpected");
        QTest::addRow("a command") << "wai" << QStringList{"WAIT"};
        QTest::addRow("a function without its @") << "subs" << QStringList{"@SUBSTR"};
        QTest::addRow("a function with its @") << "@SUBS" << QStringList{"@SUBSTR"};
        QTest::addRow("an error message") << "label" << QStringList{"Label not found"};
    }

    void theFilterKeepsKeywordsThatBeginWithTheKey() {
        QFETCH(QString, key);
        QFETCH(QStringList, someExpected);
        // Without pages the keywords are those the index makes from its built-in names and
        // messages, so the result does not depend on what a page says.
        const HelpIndex index(QList<HelpPage>{});
        const QStringList matches = index.beginningWith(key);
        // The expected words must be among the matches, but others are allowed; the second loop
        // then holds each match to the rule.
        for (const QString& e : someExpected)
            QVERIFY2(matches.contains(e), qPrintable(e));
        QString folded = key.toLower();
        if (folded.startsWith(QLatin1Char('@'))) folded.remove(0, 1);
        for (QString m : matches) {
            m = m.toLower();
            if (m.startsWith(QLatin1Char('@'))) m.remove(0, 1);
            QVERIFY2(m.startsWith(folded), qPrintable(m));
        }
        QCOMPARE(index.beginningWith(QString()), index.keywords());
    }

    void nearestKeywordsOfAWordNoKeywordBeginsWith() {
        const HelpIndex index(QList<HelpPage>{});
        // The plain filter has nothing for WIAT, yet nearest() has to come up with WAIT, where two
        // letters are swapped.
        QVERIFY(index.beginningWith(QStringLiteral("WIAT")).isEmpty());
        QVERIFY(index.nearest(QStringLiteral("WIAT")).contains(QStringLiteral("WAIT")));
        // A word inside a keyword.
        QVERIFY(index.nearest(QStringLiteral("found")).contains(QStringLiteral("Label not found")));
        // The second argument limits the count, and even for a word this unlike the keywords the
        // list is filled up to it.
        QVERIFY(index.nearest(QStringLiteral("xyzzy"), 5).size() == 5);
    }

    void theShippedPagesGiveEveryNameItsSection() {
        const HelpIndex index(brenvik::ide::ShippedHelpPages());
        QVERIFY(!index.sections().empty());
        for (int i = 0; i < brenvik::engine::kCommandCount; ++i) {
            const QString name = CommandWord(i);
            const HelpJump j = index.resolve(QStringLiteral("key_") + name.toLower());
            QVERIFY2(j.found, qPrintable(name));
            const HelpSection* s = SectionOf(index, j.target);
            // s is tested for null before its title is read. NamesCommand wants the name as a
            // whole word, while the next check wants the title to begin with its letters; that one
            // alone would accept a title starting with RUNH for RUN.
            QVERIFY2(s != nullptr && NamesCommand(s->title, name), qPrintable(name));
            QVERIFY2(s->title.startsWith(name), qPrintable(s->title));
        }
        for (int i = 0; i < brenvik::functions::kFunctionCount; ++i) {
            const QString name = FunctionWord(i);
            const HelpJump j = index.resolve(QStringLiteral("fn_") + name);
            QVERIFY2(j.found, qPrintable(name));
            const HelpSection* s = SectionOf(index, j.target);
            QVERIFY2(s != nullptr && NamesFunction(s->title, name), qPrintable(name));
            QVERIFY2(s->title.startsWith(QLatin1Char('@') + name), qPrintable(s->title));
        }
        // The reference describes Make EXE.
        const HelpJump exe = index.resolve(QStringLiteral("makeexe"));
        QVERIFY(exe.found);
        const HelpSection* exeSection = SectionOf(index, exe.target);
        QVERIFY(exeSection != nullptr);
        QVERIFY2(exeSection->title.contains(QStringLiteral("Make EXE")),
                 qPrintable(exeSection->title));
        // The reference's own contents, command and function lists and error messages.
        const struct {
            const char* id;
            const char* heading;
        } specials[] = {{"contents", "Brenvik help: contents"},
                        {"cmdref", "Command reference"},
                        {"funcref", "Function reference"},
                        {"Error_Messages", "Error messages"}};
        for (const auto& sp : specials) {
            const HelpJump j = index.resolve(QString::fromLatin1(sp.id));
            QVERIFY2(j.found, sp.id);
            QVERIFY2(!index.pageText(j.target.page).isEmpty(), sp.id);
            // An empty anchor leads to the top of a page, so there is no section to look up.
            const HelpSection* s = j.target.anchor.isEmpty() ? nullptr : SectionOf(index, j.target);
            // With no section at hand the lambda, called on the spot, takes the title of the first
            // section listed for that page. If the page has none the title stays empty and the
            // comparison fails.
            const QString title = s != nullptr ? s->title : [&] {
                for (const HelpSection& h : index.sections()) {
                    if (h.page == j.target.page) return h.title;
                }
                return QString();
            }();
            QCOMPARE(title, QString::fromLatin1(sp.heading));
        }
    }
};

// Creates the application and runs the test slots. The .moc file has to be included after the
// class because a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(HelpIndexTest)
#include "help_index_test.moc"
