// The editor's keys, pressed as a user presses them in the script window: no combination with
// Alt, Ctrl or Meta types text and Alt+letter opens the bar's menus; the shortcuts of Go to
// Line, Redo, the zoom and Close; the indent kept by Return, Tab and Shift+Tab on a selection,
// and REM put before and taken off the selected lines.
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QMenu>
#include <QMenuBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include "environment_fixture.h"

using brenvik::uitest::EnvironmentFixture;

namespace {

// Presses keys in the script editor of a live environment and checks what they do to the text, the
// caret, the menus and the questions asked. A test usually loads a text, makes the script window
// active and then sends keys, which pass the shortcuts before they reach the editor. The window
// has to be active first, because Qt gives shortcuts only to the active window. Answers to
// questions are queued before the key that asks them, and the results are read from the document,
// the editor or the list of recorded questions.
struct Fixture : EnvironmentFixture {
    Fixture() {
        main.show();
        main.newItemClick();
    }
    // Runs before the base class destroys its members, so the windows are hidden while the engine
    // and document behind them still exist.
    ~Fixture() {
        script.hide();
        main.hide();
    }
    // Waits for the activation and gives false when it does not come in time, so that a test stops
    // there instead of failing later on keys that went nowhere.
    bool active() {
        script.activateWindow();
        return QTest::qWaitForWindowActive(&script);
    }
    brenvik::ide::ScriptEditor* editor() { return script.editor(); }
    void load(const QString& text) {
        doc.setText(text);
        editor()->moveCursor(QTextCursor::Start);
    }
    // A key with the text X11 gives it, through the shortcuts first as a real press goes.
    void key(Qt::Key code, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The text is passed along instead of being worked out by Qt Test, since a modified key
        // still carries characters, such as q with Alt+Q, and these are what must not be typed.
        QTest::sendKeyEvent(QTest::Click, editor(), code, text, mods);
    }
    // Selects lines first..last (0-based) from the start of the first to the end of the last.
    void selectLines(int first, int last) {
        QTextCursor c(doc.textDocument()->findBlockByNumber(first));
        const QTextBlock end = doc.textDocument()->findBlockByNumber(last);
        c.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
        editor()->setTextCursor(c);
    }
};

}  // namespace

// Each test apart from the _data slots makes its own Fixture, so text, undo steps, zoom and queued
// answers do not pass from one to the next.
class EditorKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void noModifiedKeyTypesText_data() {
        // Keys and modifiers travel as int, which test columns take without a metatype
        // declaration, and are cast back in the test.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mods");
        // No menu has Q as its letter, so no menu takes this key and the editor itself has to
        // refuse it.
        QTest::newRow("Alt+Q, no menu's letter") << int(Qt::Key_Q) << "q" << int(Qt::AltModifier);
        QTest::newRow("Ctrl+Alt+T")
            << int(Qt::Key_T) << "t" << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Meta+K") << int(Qt::Key_K) << "k" << int(Qt::MetaModifier);
        QTest::newRow("Ctrl+Shift+U")
            << int(Qt::Key_U) << "U" << int(Qt::ControlModifier | Qt::ShiftModifier);
        // With Shift held, the key reports the character it gives, so the code is that of the
        // exclamation mark and not that of 1.
        QTest::newRow("Alt+Shift+1")
            << int(Qt::Key_Exclam) << "!" << int(Qt::AltModifier | Qt::ShiftModifier);
    }

    void noModifiedKeyTypesText() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, mods);
        Fixture f;
        QVERIFY(f.active());
        f.key(static_cast<Qt::Key>(code), text, Qt::KeyboardModifiers(mods));
        QCOMPARE(f.doc.text(), QString());
        // An unmodified document shows that the key did not touch the text at all, not merely that
        // the text ended up empty.
        QVERIFY(!f.doc.isModified());
        // A plain key still types.
        f.key(Qt::Key_A, QStringLiteral("a"));
        QCOMPARE(f.doc.text(), QStringLiteral("a"));
    }

    void altAndAMenusLetterOpensThatMenuOfTheBar_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("menu");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "&File";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << "&Edit";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "&Run";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "&Tools";
        QTest::newRow("Alt+O") << int(Qt::Key_O) << "&Options";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << "&Help";
    }

    void altAndAMenusLetterOpensThatMenuOfTheBar() {
        QFETCH(int, code);
        QFETCH(QString, menu);
        Fixture f;
        QVERIFY(f.active());
        // Gives the small letter the key would type without Alt, f for Key_F, so a key that slips
        // through would show up in the text.
        const QString letter = QKeySequence(code).toString().toLower();
        f.key(static_cast<Qt::Key>(code), letter, Qt::AltModifier);
        QCOMPARE(f.doc.text(), QString());
        QVERIFY(!f.doc.isModified());
        // The menu bar's active action tells which menu the key opened; its text still has the
        // ampersand that marks the letter.
        QAction* open = f.main.menuBar()->activeAction();
        QVERIFY(open != nullptr);
        QCOMPARE(open->text(), menu);
        QTRY_VERIFY(open->menu()->isVisible());
        // An open menu takes the keyboard and mouse, so it is closed before the fixture hides the
        // windows.
        open->menu()->close();
    }

    void ctrlGGoesToTheLine() {
        Fixture f;
        f.load(QStringLiteral("A\nB\nC\nD\nE"));
        QVERIFY(f.active());
        f.prompts.numbers = {4};
        f.key(Qt::Key_G, QStringLiteral("\x07"), Qt::ControlModifier);
        // The range offered runs from 1 to the number of lines, here 5.
        QCOMPARE(f.prompts.questions, QStringList{"Go to Line 1..5"});
        // Users count lines from 1 and blocks count from 0, so the answer 4 is block 3.
        QCOMPARE(f.editor()->textCursor().blockNumber(), 3);
        QCOMPARE(f.script.caretLine(), 3);
        // Cancel stays.
        f.key(Qt::Key_G, QStringLiteral("\x07"), Qt::ControlModifier);
        QCOMPARE(f.editor()->textCursor().blockNumber(), 3);
    }

    void redoTakesBackTheUndo_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mods");
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Z")
            << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    }

    void redoTakesBackTheUndo() {
        QFETCH(int, code);
        QFETCH(int, mods);
        Fixture f;
        QVERIFY(f.active());
        QTest::keyClicks(f.editor(), QStringLiteral("INFO"));
        // Letters typed in a row form one undo step, so a single Ctrl+Z takes back all of INFO.
        f.key(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
        QCOMPARE(f.doc.text(), QString());
        f.key(static_cast<Qt::Key>(code), QString(), Qt::KeyboardModifiers(mods));
        QCOMPARE(f.doc.text(), QStringLiteral("INFO"));
        // In the Edit menu too.
        QVERIFY(f.script.action("RedoItem") != nullptr);
        // Both key combinations belong to the one menu action, so neither can work without the
        // other's code path.
        QCOMPARE(f.script.action("RedoItem")->shortcuts().size(), 2);
    }

    void zoomChangesTheSizeButNotTheFontKept() {
        Fixture f;
        QVERIFY(f.active());
        const int base = f.editor()->font().pointSize();
        f.key(Qt::Key_Plus, QStringLiteral("+"), Qt::ControlModifier);
        f.key(Qt::Key_Equal, QStringLiteral("="), Qt::ControlModifier);
        // Plus and the equals sign each add one point; the equals sign is there for keyboards
        // where plus needs Shift.
        QCOMPARE(f.editor()->font().pointSize(), base + 2);
        f.key(Qt::Key_Minus, QStringLiteral("-"), Qt::ControlModifier);
        QCOMPARE(f.editor()->font().pointSize(), base + 1);
        // The zoom changes the font on screen only. The base font must stay as it was, and Ctrl+0
        // returns to its size.
        QCOMPARE(f.editor()->baseFont().pointSize(), base);
        f.key(Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier);
        QCOMPARE(f.editor()->font().pointSize(), base);
        QCOMPARE(f.doc.text(), QString());
    }

    void ctrlWClosesTheScriptAfterTheQuestion() {
        using Answer = brenvik::ide::Prompts::Answer;
        Fixture f;
        QVERIFY(f.active());
        QTest::keyClicks(f.editor(), QStringLiteral("INFO x"));
        // Two answers for two presses: Cancel leaves the window and the text as they are, No
        // closes the window and drops the text without saving.
        f.prompts.yesNoCancel = {Answer::kCancel, Answer::kNo};
        f.key(Qt::Key_W, QStringLiteral("\x17"), Qt::ControlModifier);
        QVERIFY(f.script.isVisible());
        QCOMPARE(f.doc.text(), QStringLiteral("INFO x"));
        f.key(Qt::Key_W, QStringLiteral("\x17"), Qt::ControlModifier);
        QVERIFY(!f.script.isVisible());
        QCOMPARE(f.prompts.questions.size(), 2);
        QCOMPARE(f.doc.text(), QString());
    }

    void returnKeepsTheIndent() {
        Fixture f;
        f.load(QStringLiteral("IF 1\n  INFO a"));
        QVERIFY(f.active());
        f.editor()->moveCursor(QTextCursor::End);
        f.key(Qt::Key_Return, QStringLiteral("\r"));
        // Only INFO b is typed, so the two blanks before it in the result must come from Return.
        QTest::keyClicks(f.editor(), QStringLiteral("INFO b"));
        QCOMPARE(f.doc.text(), QStringLiteral("IF 1\n  INFO a\n  INFO b"));
    }

    void tabAndShiftTabIndentTheSelectedLines() {
        Fixture f;
        f.load(QStringLiteral("IF 1\nINFO a\n\tINFO b\nEND"));
        QVERIFY(f.active());
        f.selectLines(1, 2);
        f.key(Qt::Key_Tab, QStringLiteral("\t"));
        // Tab puts two blanks before each selected line, also before one that already starts with
        // a tab character, and the selection stays for the next key.
        QCOMPARE(f.doc.text(), QStringLiteral("IF 1\n  INFO a\n  \tINFO b\nEND"));
        f.key(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
        f.key(Qt::Key_Backtab, QString(), Qt::ShiftModifier);
        // The first Shift+Tab took the two blanks off both lines. The second took the tab off INFO
        // b and found nothing to take from INFO a, which must stay whole.
        QCOMPARE(f.doc.text(), QStringLiteral("IF 1\nINFO a\nINFO b\nEND"));
        // One undo takes back one indent.
        f.key(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
        QCOMPARE(f.doc.text(), QStringLiteral("IF 1\nINFO a\n\tINFO b\nEND"));
    }

    void theCaretOnABlockWordMarksItsPartners() {
        Fixture f;
        f.load(QStringLiteral("IF 1\n  INFO a\nELSE\n  INFO b\nEND\nEND"));
        QVERIFY(f.active());
        QCOMPARE(f.editor()->matchedLines(), (QList<int>{2, 4}));
        f.key(Qt::Key_Down, QString());
        QVERIFY(f.editor()->matchedLines().isEmpty());
        f.key(Qt::Key_Down, QString());
        f.key(Qt::Key_Down, QString());
        f.key(Qt::Key_Down, QString());
        QCOMPARE(f.editor()->matchedLines(), (QList<int>{0, 2}));
        QCOMPARE(f.editor()->extraSelections().size(), 2);
        // The second END has no IF.
        f.key(Qt::Key_Down, QString());
        QVERIFY(f.editor()->unbalanced());
        // With no partner to mark, the single selection left is for the unmatched word.
        QCOMPARE(f.editor()->extraSelections().size(), 1);
    }

    void ctrlSpaceCompletesTheWordWithItsCallTip_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tip");
        QTest::addRow("a command word") << ""
                                        << "INF"
                                        << "INFO"
                                        << "INFO";
        QTest::addRow("an @ function, with its parenthesis") << ""
                                                             << "%A = @SUBS"
                                                             << "%A = @SUBSTR("
                                                             << "@SUBSTR(text, from, to): ";
        // The script ends in a line break, so the typed text starts a line of its own. The label
        // is offered without its colon.
        QTest::addRow("a label after GOTO") << ":START\n"
                                            << "GOTO ST"
                                            << "GOTO START"
                                            << "";
        QTest::addRow("a variable in use") << "%Q = 1\n"
                                           << "INFO %"
                                           << "INFO %Q"
                                           << "";
    }

    void ctrlSpaceCompletesTheWordWithItsCallTip() {
        QFETCH(QString, script);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(QString, tip);
        Fixture f;
        f.load(script);
        QVERIFY(f.active());
        f.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.editor(), typed);
        f.key(Qt::Key_Space, QStringLiteral(" "), Qt::ControlModifier);
        // Compares just the caret's line, as some rows have script lines above it.
        QCOMPARE(f.editor()->textCursor().block().text(), line);
        if (tip.isEmpty()) {
            QVERIFY(f.editor()->callTip().isEmpty());
        } else {
            // The parameters, then a line of the reference.
            QVERIFY2(f.editor()->callTip().startsWith(tip), qPrintable(f.editor()->callTip()));
            // The tip has to go on after its start: for INFO, 4 characters plus 4 means at least
            // 9, so the bare word would not pass.
            QVERIFY(f.editor()->callTip().size() > tip.size() + 4);
        }
    }

    void severalCandidatesAreOfferedInAList() {
        Fixture f;
        QVERIFY(f.active());
        QTest::keyClicks(f.editor(), QStringLiteral("WA"));
        f.key(Qt::Key_Space, QStringLiteral(" "), Qt::ControlModifier);
        QVERIFY(f.editor()->completer() != nullptr);
        QAbstractItemView* list = f.editor()->completer()->popup();
        // The list is a popup that may appear a little after the key, so the test waits for it
        // before reading its rows.
        QTRY_VERIFY(list->isVisible());
        QStringList offered;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            offered << list->model()->index(r, 0).data().toString();
        QVERIFY2(offered.contains(QStringLiteral("WAIT")), qPrintable(offered.join(u' ')));
        QVERIFY(offered.contains(QStringLiteral("WARN")));
        const int wait = static_cast<int>(offered.indexOf(QStringLiteral("WAIT")));
        // Return takes the list's current row, so WAIT is made current first, wherever it stands
        // among the candidates.
        list->setCurrentIndex(list->model()->index(wait, 0));
        QTest::keyClick(list, Qt::Key_Return);
        // The candidate replaces the typed WA instead of being added to it, and Return goes to the
        // list, so no line break gets into the text.
        QCOMPARE(f.doc.text(), QStringLiteral("WAIT"));
    }

    void commentPutsRemBeforeTheLinesAndTakesItOff() {
        Fixture f;
        f.load(QStringLiteral("INFO a\n  INFO b\nINFO c"));
        QVERIFY(f.active());
        f.selectLines(0, 1);
        f.key(Qt::Key_Slash, QStringLiteral("/"), Qt::ControlModifier);
        // REM goes after the indent, so the second line keeps its two blanks in front; the third
        // line was not selected and stays.
        QCOMPARE(f.doc.text(), QStringLiteral("REM INFO a\n  REM INFO b\nINFO c"));
        // Selected again because the lines have grown. As both now start with REM, the same key
        // takes it off.
        f.selectLines(0, 1);
        f.key(Qt::Key_Slash, QStringLiteral("/"), Qt::ControlModifier);
        QCOMPARE(f.doc.text(), QStringLiteral("INFO a\n  INFO b\nINFO c"));
    }
};

// The generated main creates the QApplication before any test runs; the fixture's windows cannot
// exist without one.
QTEST_MAIN(EditorKeysTest)
#include "editor_keys_test.moc"
