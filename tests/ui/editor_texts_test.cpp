// The environment's small rules: Help at Cursor's topic and the search key, the status bar's
// texts, the Edit menu's enabling, the bar's size and a placement moved onto a screen.
#include <QtTest>

#include "ide/help.h"
#include "ide/help_topic.h"
#include "ide/main_window.h"
#include "ide/status_texts.h"
#include "ide/window_settings.h"

using namespace brenvik::ide;

// Checks small rules of the environment by calling free functions with plain values and comparing
// what comes back, so no window is opened. Where a rule has many cases, a slot ending in _data
// fills a table of named rows, and the slot of the same name without that ending runs once per row
// and fetches the columns by name. The slots share no state, so their order does not matter.
class EditorTextsTest : public QObject {
    Q_OBJECT

  private slots:
    void helpTopics_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("topic");
        // Columns count from 0 and stand between characters: column 8 lies between the two letters
        // P of UPPER.
        QTest::addRow("inside a function name") << "%A = @UPPER(%B)" << 8 << "fn_UPPER";
        // The character at the caret itself is not examined: right after the "@" the word
        // starts at the "@".
        QTest::addRow("right after the @") << "%A = @UPPER(%B)" << 6 << "key_@UPPER";
        QTest::addRow("right after the (") << "%A = @UPPER(%B)" << 12 << "fn_UPPER";
        QTest::addRow("inside a keyword") << "IF %1" << 1 << "key_IF";
        QTest::addRow("before the keyword") << "IF %1" << 0 << "key_IF";
        QTest::addRow("after a single blank names the word before") << "IF %1" << 3 << "key_IF";
        QTest::addRow("an indented keyword") << "  WAIT 5" << 4 << "key_WAIT";
        QTest::addRow("the case as typed") << "info x" << 2 << "key_info";
        QTest::addRow("empty line") << "" << 0 << "key_";
        QTest::addRow("a parameter") << "IF %1" << 4 << "key_%1";
    }

    void helpTopics() {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, topic);
        QCOMPARE(HelpTopicAt(line, column), topic);
    }

    void searchKeys_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("key");
        QTest::addRow("nothing selected") << ""
                                          << "";
        QTest::addRow("one character") << "@"
                                       << "@";
        QTest::addRow("fifteen characters") << "ABCDEFGHIJKLMNO"
                                            << "ABCDEFGHIJKLMNO";
        // Fifteen characters is the longest selection used as a key; a longer one gives an empty
        // key and is not shortened.
        QTest::addRow("sixteen characters") << "ABCDEFGHIJKLMNOP"
                                            << "";
    }

    void searchKeys() {
        QFETCH(QString, selected);
        QFETCH(QString, key);
        QCOMPARE(HelpSearchKey(selected), key);
    }

    void statusTexts() {
        // Line and column go in counted from 0 and are shown counted from 1.
        QCOMPARE(PositionText(0, 0), QStringLiteral("  Line: 1  Col: 1"));
        QCOMPARE(PositionText(11, 254), QStringLiteral("  Line: 12  Col: 255"));
        QCOMPARE(ModifiedText(true), QStringLiteral("  Modified"));
        QCOMPARE(ModifiedText(false), QString());
        QCOMPARE(BreakpointText(-1), QString());
        QCOMPARE(BreakpointText(0), QString());
        QCOMPARE(BreakpointText(1), QStringLiteral("  Breakpoint: Line 2"));
    }

    void editEnabling_data() {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<bool>("undo");
        QTest::addColumn<QString>("enabled");  // u c p d s (undo, cut/copy, paste, delete, all)
        QTest::addRow("editable, nothing") << true << false << false << false << "s";
        QTest::addRow("editable, everything") << true << true << true << true << "ucpds";
        QTest::addRow("selection only") << true << true << false << false << "cds";
        QTest::addRow("clipboard and undo") << true << false << true << true << "ups";
        // Here editable being false outweighs the three flags that are set, and Select All goes
        // off as well.
        QTest::addRow("running: nothing") << false << true << true << true << "";
    }

    void editEnabling() {
        QFETCH(bool, editable);
        QFETCH(bool, selection);
        QFETCH(bool, clipboard);
        QFETCH(bool, undo);
        QFETCH(QString, enabled);
        const EditEnabling e = EditMenuEnabling({editable, selection, clipboard, undo});
        // The letters are appended in the fixed order u c p d s, so a row has to list them in that
        // order.
        QString got;
        if (e.undo) got += u'u';
        if (e.cut) {
            // One letter stands for both cut and copy, so copy is required wherever cut is on.
            QVERIFY(e.copy);
            got += u'c';
        }
        if (e.paste) got += u'p';
        if (e.del) got += u'd';
        if (e.selectAll) got += u's';
        QCOMPARE(got, enabled);
    }

    void barSize() {
        QCOMPARE(BarSize(96), QSize(640, 40));
        // From 96 to 120 the size grows by 120 / 96 = 1.25, but at 100 it stays as it was, where
        // plain scaling would give a width of about 667.
        QCOMPARE(BarSize(100), QSize(640, 40));
        QCOMPARE(BarSize(120), QSize(800, 50));
    }

    void placementsOntoScreens_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        QTest::addRow("on the first screen") << QRect(10, 10, 300, 200) << QRect(10, 10, 300, 200);
        QTest::addRow("partly on a screen stays")
            << QRect(-100, 10, 300, 200) << QRect(-100, 10, 300, 200);
        // The screens reach to x = 1280 + 600 = 1880, so a width of 300 puts the left edge at
        // 1580; y = 100 already fits and is kept.
        QTest::addRow("on a screen removed since")
            << QRect(3000, 100, 300, 200) << QRect(1580, 100, 300, 200);
        QTest::addRow("above every screen") << QRect(50, -900, 300, 200) << QRect(50, 0, 300, 200);
        // The size is cut down to the 600 by 800 of the second screen, which the window then
        // fills.
        QTest::addRow("larger than the screen")
            << QRect(5000, 5000, 4000, 4000) << QRect(1280, 0, 600, 800);
    }

    void placementsOntoScreens() {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 600, 800)};
        QCOMPARE(OntoScreens(stored, screens), placed);
    }
};

QTEST_MAIN(EditorTextsTest)
#include "editor_texts_test.moc"
