// FindInScript: the search of Find, Find Next and Replace over the text with CR LF breaks.
#include <QtTest>

#include "ide/find_in_script.h"

using brenvik::ide::FindInScript;
using brenvik::ide::FindOptions;

class FindInScriptTest : public QObject {
    Q_OBJECT

  private slots:
    void finds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("found");  // -1: not found

        // INFO stands at 0 and 8, the line break takes 6 and 7, and b at 13 is the last of 14
        // characters.
        const QString two = QStringLiteral("INFO a\r\nINFO b");
        QTest::addRow("down from the top")
            << two << 0 << 0 << "info" << true << false << false << 0;
        // The search begins at 0 + 4 = 4, behind the selected INFO, and so comes to the one at 8.
        QTest::addRow("down from behind the selection")
            << two << 0 << 4 << "info" << true << false << false << 8;
        QTest::addRow("text at the very end, no line break")
            << two << 0 << 0 << "b" << true << false << false << 13;
        QTest::addRow("down past the last candidate")
            << two << 14 << 0 << "b" << true << false << false << -1;
        // INFO covers 0 to 3 and ends right before the selection start 4, which is enough; in the
        // next row the start is 3 and the match would reach past it.
        QTest::addRow("up finds the text at the very start")
            << two << 4 << 0 << "INFO" << false << false << false << 0;
        QTest::addRow("up from the start finds nothing")
            << two << 3 << 0 << "INFO" << false << false << false << -1;
        QTest::addRow("up takes the nearest before the selection")
            << two << 14 << 0 << "INFO" << false << false << false << 8;
        QTest::addRow("match case refuses another case")
            << two << 0 << 0 << "info" << true << true << false << -1;
        QTest::addRow("match case finds the same case")
            << two << 0 << 0 << "INFO" << true << true << false << 0;
        QTest::addRow("line break counts two characters")
            << QStringLiteral("ab\r\ncd") << 0 << 0 << "cd" << true << false << false << 4;
        QTest::addRow("empty find text") << two << 0 << 0 << "" << true << false << false << -1;
        QTest::addRow("empty text") << "" << 0 << 0 << "a" << true << false << false << -1;
        QTest::addRow("longer than the text")
            << "ab" << 0 << 0 << "abc" << true << false << false << -1;

        // MY stands alone at 0 and 9, while the MY at 5 begins MYX.
        const QString words = QStringLiteral("MY X MYX MY");
        QTest::addRow("whole word down from the start of a word skips it")
            << words << 0 << 0 << "MY" << true << false << true << 9;
        QTest::addRow("whole word down from a blank")
            << words << 2 << 0 << "MY" << true << false << true << 9;
        QTest::addRow("whole word up finds the first word of the script")
            << words << 4 << 0 << "MY" << false << false << true << 0;
        QTest::addRow("whole word up skips a longer word")
            << words << 11 << 0 << "MY" << false << false << true << 9;
        // The MY at 9 would end behind the start 10, and the one at 5 runs on into X, so the one
        // at 0 is left.
        QTest::addRow("whole word up from inside the last word")
            << words << 10 << 0 << "MY" << false << false << true << 0;
        QTest::addRow("underscore is a delimiter: MY")
            << QStringLiteral(" MY_VAR") << 0 << 0 << "MY" << true << false << true << 1;
        QTest::addRow("underscore is a delimiter: VAR")
            << QStringLiteral(" MY_VAR") << 0 << 0 << "VAR" << true << false << true << 4;
        // The accented letter at 4 ends the word before it, so the X at 5 stands alone.
        QTest::addRow("accented letters are delimiters")
            << QStringLiteral(" caf\u00e9X") << 0 << 0 << "X" << true << false << true << 5;
        QTest::addRow("a match inside a word is no whole word")
            << QStringLiteral(" MYVAR") << 0 << 0 << "MY" << true << false << true << -1;
        QTest::addRow("whole word at the very end")
            << QStringLiteral("A B") << 0 << 0 << "B" << true << false << true << 2;
        // The only MY is where the downward search starts, and it is passed over as in the first
        // whole-word row.
        QTest::addRow("whole word with nothing after the first word")
            << QStringLiteral("MY") << 0 << 0 << "MY" << true << false << true << -1;
        QTest::addRow("whole word across a line break")
            << QStringLiteral("A\r\nIF") << 0 << 0 << "if" << true << false << true << 3;
    }

    void finds() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, what);
        QFETCH(bool, down);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, found);
        FindOptions options;
        options.down = down;
        options.matchCase = matchCase;
        options.wholeWord = wholeWord;
        int at = -1;
        const bool ok = FindInScript(text, selStart, selLength, what, options, at);
        // A failed search counts as -1 whatever at holds, so one column serves for both position
        // and failure.
        QCOMPARE(ok ? at : -1, found);
    }

    void findsPatterns_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("found");  // -1: not found
        QTest::addColumn<int>("length");
        const QString text = QStringLiteral("%A = 12\r\nINFO %B3 x");
        QTest::addRow("digits down") << text << 0 << "[0-9]+" << true << false << false << 5 << 2;
        QTest::addRow("down from behind the first")
            << text << 7 << "[0-9]+" << true << false << false << 16 << 1;
        QTest::addRow("up takes the last before the caret")
            << text << 20 << "%[A-Z]" << false << false << false << 14 << 2;
        QTest::addRow("case ignored") << text << 0 << "info" << true << false << false << 9 << 4;
        QTest::addRow("case matched") << text << 0 << "info" << true << true << false << -1 << 0;
        QTest::addRow("whole word refuses a part")
            << text << 0 << "B" << true << true << true << -1 << 0;
        QTest::addRow("an empty match does not count")
            << text << 0 << "q*" << true << false << false << -1 << 0;
        QTest::addRow("an invalid pattern finds nothing")
            << text << 0 << "(" << true << false << false << -1 << 0;
    }

    void findsPatterns() {
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(QString, pattern);
        QFETCH(bool, down);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, found);
        QFETCH(int, length);
        FindOptions options;
        options.down = down;
        options.matchCase = matchCase;
        options.wholeWord = wholeWord;
        options.regex = true;
        int at = -1;
        int len = 0;
        const bool ok = FindInScript(text, selStart, 0, pattern, options, at, &len);
        QCOMPARE(ok ? at : -1, found);
        if (ok) QCOMPARE(len, length);
    }
};

// The search works on strings alone, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(FindInScriptTest)
#include "find_in_script_test.moc"
