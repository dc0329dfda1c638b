// Block matching: the partners of IF, ELSE, END, REPEAT, UNTIL, labels and jumps, and the lines
// that have none.
#include <QStringList>
#include <QtTest>

#include "ide/block_match.h"

using brenvik::ide::MatchBlock;

// Runs MatchBlock over a table: each row gives a script, a line counted from 0 and the expected
// result, and Qt Test calls partners() once per row. The script is passed as a line count with a
// callback that returns one line, so no editor is involved. The partner list and the unbalanced
// flag are compared together, because an empty list alone cannot tell a line outside a block from
// a broken one.
class BlockMatchTest : public QObject {
    Q_OBJECT

  private slots:
    void partners_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("line");
        QTest::addColumn<QList<int>>("partners");
        QTest::addColumn<bool>("unbalanced");
        const QString nested = QStringLiteral(
            "IF 1\n  REPEAT\n    IF 2\n    ELSE\n    END\n  UNTIL 1\nELSE\n  INFO x\nEND");
        QTest::addRow("IF: its ELSE and END") << nested << 0 << QList<int>{6, 8} << false;
        QTest::addRow("END: its IF and ELSE") << nested << 8 << QList<int>{0, 6} << false;
        QTest::addRow("the inner ELSE") << nested << 3 << QList<int>{2, 4} << false;
        QTest::addRow("REPEAT: its UNTIL") << nested << 1 << QList<int>{5} << false;
        QTest::addRow("UNTIL: its REPEAT") << nested << 5 << QList<int>{1} << false;
        QTest::addRow("a line of no block") << nested << 7 << QList<int>{} << false;
        QTest::addRow("abbreviated words") << "I 1\nEN" << 1 << QList<int>{0} << false;
        QTest::addRow("END without IF") << "INFO a\nEND" << 1 << QList<int>{} << true;
        QTest::addRow("IF without END") << "IF 1\nINFO a" << 0 << QList<int>{} << true;
        QTest::addRow("UNTIL closing an IF") << "IF 1\nUNTIL 1\nEND" << 1 << QList<int>{} << true;
        const QString jumps =
            QStringLiteral(":TOP\nGOSUB sub\nGOTO top\nEXIT\n:SUB\nRETURN\nGOTO nowhere");
        QTest::addRow("a label: the jumps to it") << jumps << 0 << QList<int>{2} << false;
        QTest::addRow("GOSUB: its label") << jumps << 1 << QList<int>{4} << false;
        QTest::addRow("GOTO to no label") << jumps << 6 << QList<int>{} << true;
        QTest::addRow("REM is no block") << "REM IF\nEND" << 0 << QList<int>{} << false;
    }

    void partners() {
        QFETCH(QString, script);
        QFETCH(int, line);
        QFETCH(QList<int>, partners);
        QFETCH(bool, unbalanced);
        const QStringList lines = script.split(u'\n');
        const brenvik::ide::BlockMatch m = MatchBlock(
            static_cast<int>(lines.size()), [&lines](int i) { return lines[i]; }, line);
        // Lists compare in order, so the partners must come with the lower line first.
        QCOMPARE(QList<int>(m.partners.begin(), m.partners.end()), partners);
        QCOMPARE(m.unbalanced, unbalanced);
    }
};

QTEST_GUILESS_MAIN(BlockMatchTest)
#include "block_match_test.moc"
