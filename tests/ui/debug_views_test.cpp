// The debugging views in the environment's windows: the breakpoint commands of the popup menu,
// the toggle and the gutter with the status bar; Single Step and its toggle; the watch window
// with its item, toggle, font item and refills; the marks and highlighting of the editor; the
// help of the error dialog and F1.
#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <functional>

#include "engine/settings_file.h"
#include "environment_fixture.h"
#include "ide/debug_views.h"
#include "ide/error_dialog.h"
#include "ide/script_gutter.h"
#include "ide/watch_window.h"
#include "modal.h"

using brenvik::ide::DebugViews;
using brenvik::ide::ErrorDialog;
using brenvik::ide::ScriptGutter;
using brenvik::ide::WatchWindow;
using brenvik::uitest::CloseNextErrorDialog;
using brenvik::uitest::EnvironmentFixture;
using brenvik::uitest::OnModal;

namespace {

// Sets up the environment's windows with the debugging views attached, and gives the tests short
// ways to load a script, place the caret, find actions and buttons by name, and read the status
// bar and the watch grid. The tests act through items, buttons, mouse and keys, then compare the
// engine's state with what the windows show. Lines count from 0 in breakLine and pausedLine, but
// from 1 in texts for the user. A run that meets a breakpoint or an error opens a modal dialog, so
// the code that closes it must be installed before the run starts.
struct Fixture : EnvironmentFixture {
    // Built after the base, whose objects it takes, and destroyed before them; it exists by the
    // time the constructor body runs New.
    DebugViews debug{engine, control, main, script, view, prompts};

    Fixture() {
        engine.platform.files = &files;
        main.newItemClick();
    }
    // Hides the script window while the debugging views still exist, since members are destroyed
    // after this body has run.
    ~Fixture() { script.hide(); }

    void load(const QString& text) {
        doc.setText(text);
        script.editor()->moveCursor(QTextCursor::Start);
        script.updateCursorPosn();
    }
    // Puts the caret on a line as a click would, with the status bar's record.
    void caretTo(int line) {
        QTextCursor c(doc.textDocument()->findBlockByNumber(line));
        script.editor()->setTextCursor(c);
        script.updateCursorPosn();
    }
    QAction* item(const char* name) { return script.action(name); }
    QToolButton* button(const char* name) { return main.button(name); }
    QString breakpointPanel() {
        return script.findChild<QLabel*>(QStringLiteral("sbBreakpoint"))->text();
    }
    // Null while the watch window is closed. Look the grid up again after the window is reopened,
    // since closing destroys the old window and its grid with it.
    QTableWidget* grid() {
        return debug.watchWindow() != nullptr
                   ? debug.watchWindow()->findChild<QTableWidget*>(QStringLiteral("sgWatch"))
                   : nullptr;
    }
    // The watch grid's rows down to OK, as "name=value".
    QStringList watched() {
        QStringList rows;
        QTableWidget* g = grid();
        if (g == nullptr) return rows;
        for (int r = 0; r < g->rowCount(); ++r) {
            const QString name = g->item(r, 0)->text();
            // An empty name ends the rows in use; an empty value does not, so a variable set to
            // nothing still appears, as %C= does.
            if (name.isEmpty()) break;
            rows << name + u'=' + g->item(r, 1)->text();
        }
        return rows;
    }
};

}  // namespace

class DebugViewsTest : public QObject {
    Q_OBJECT

  private slots:
    void theDebuggingItemsAndButtonsAreEnabled() {
        Fixture f;
        for (const char* name :
             {"SingleStepItem", "WatchVarItem", "BreakpointItem", "ClearBreakpointItem"})
            QVERIFY2(f.item(name)->isEnabled(), name);
        for (const char* name : {"StepBtn", "BreakpointBtn", "WatchBtn"})
            QVERIFY2(f.button(name)->isEnabled(), name);
        QVERIFY(!f.main.action("WatchWinFontItem")->isEnabled());
    }

    void breakpointCommandsSetTheLineTheToggleAndTheStatusBar_data() {
        using Steps = std::function<void(Fixture&)>;
        // Each row carries its actions as a function, because the Fixture they act on is created
        // only later, in the test itself.
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("breakLine");
        QTest::addColumn<bool>("toggleDown");
        QTest::addColumn<QString>("panel");
        // Returns a step that places the caret and triggers the item. The rows capture it by
        // value, as they run after this function has returned and a reference would dangle.
        auto at = [](int line) {
            return [line](Fixture& f) {
                f.caretTo(line);
                f.item("BreakpointItem")->trigger();
            };
        };
        QTest::addRow("Breakpoint at Cursor")
            << Steps(at(2)) << 2 << true << "  Breakpoint: Line 3";
        QTest::addRow("on the first line: nothing in the status bar")
            << Steps(at(0)) << 0 << true << "";
        QTest::addRow("a second one moves it") << Steps([at](Fixture& f) {
            at(2)(f);
            at(4)(f);
        }) << 4 << true << "  Breakpoint: Line 5";
        QTest::addRow("Clear Breakpoint") << Steps([at](Fixture& f) {
            at(2)(f);
            f.item("ClearBreakpointItem")->trigger();
        }) << -1 << false << "";
        QTest::addRow("the toggle pressed") << Steps([](Fixture& f) {
            f.caretTo(3);
            QTest::mouseClick(f.button("BreakpointBtn"), Qt::LeftButton);
        }) << 3 << true << "  Breakpoint: Line 4";
        QTest::addRow("the toggle released") << Steps([at](Fixture& f) {
            at(3)(f);
            QTest::mouseClick(f.button("BreakpointBtn"), Qt::LeftButton);
        }) << -1 << false << "";
        QTest::addRow("a click in the gutter") << Steps([](Fixture& f) {
            ScriptGutter* g = f.debug.gutter();
            QTest::mouseClick(g, Qt::LeftButton, {}, g->lineRect(1).center());
        }) << 1 << true << "  Breakpoint: Line 2";
        QTest::addRow("a second click in the gutter") << Steps([](Fixture& f) {
            ScriptGutter* g = f.debug.gutter();
            QTest::mouseClick(g, Qt::LeftButton, {}, g->lineRect(1).center());
            QTest::mouseClick(g, Qt::LeftButton, {}, g->lineRect(1).center());
        }) << -1 << false << "";
        QTest::addRow("New clears it") << Steps([at](Fixture& f) {
            at(3)(f);
            f.main.newItemClick();
        }) << -1 << false << "";
    }

    void breakpointCommandsSetTheLineTheToggleAndTheStatusBar() {
        using Steps = std::function<void(Fixture&)>;
        QFETCH(Steps, steps);
        QFETCH(int, breakLine);
        QFETCH(bool, toggleDown);
        QFETCH(QString, panel);
        Fixture f;
        // The gutter rows click inside the rectangle of a line, which needs a window that has been
        // laid out.
        f.script.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.script));
        f.load(QStringLiteral("INFO a\nINFO b\nINFO c\nINFO d\nINFO e"));
        steps(f);
        QCOMPARE(f.engine.state.breakLine, breakLine);
        QCOMPARE(f.button("BreakpointBtn")->isChecked(), toggleDown);
        QCOMPARE(f.breakpointPanel(), panel);
    }

    void aRunStopsAtTheBreakpointMarksTheLineAndContinues() {
        Fixture f;
        f.load(QStringLiteral("INFO one\nINFO two\nINFO three\nINFO four"));
        f.caretTo(2);
        f.item("BreakpointItem")->trigger();
        // Installed before the start, because startItemClick does not return until the modal
        // dialog is closed.
        auto report = CloseNextErrorDialog();
        f.script.startItemClick();
        QCOMPARE(*report, (QStringList{"3", "INFO three", "Breakpoint reached"}));
        QCOMPARE(f.shown(), (QStringList{"one", "two"}));
        QCOMPARE(f.debug.gutter()->pausedLine(), 2);
        QCOMPARE(f.script.editor()->textCursor().selectedText(), QStringLiteral("INFO three"));
        f.script.continueItemClick();
        QCOMPARE(f.shown(), (QStringList{"one", "two", "three", "four"}));
        QCOMPARE(f.debug.gutter()->pausedLine(), -1);
    }

    // The error dialog gives the hint vlt prints under a failing line; a line the check knows
    // nothing about (or a breakpoint) gets none.
    void theErrorDialogShowsTheChecksHint_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("breakLine");
        QTest::addColumn<QString>("hint");
        QTest::addRow("misspelt command")
            << "INFO one\nINFOO two" << -1
            << "unknown command INFOO; did you mean INFO? (help: key_INFO)";
        QTest::addRow("misspelt function")
            << "%A = @LENGTH(abc)" << -1
            << "unknown function @LENGTH; did you mean @LEN? (help: fn_LEN)";
        QTest::addRow("breakpoint") << "INFO one\nINFO two" << 1 << "";
    }

    void theErrorDialogShowsTheChecksHint() {
        QFETCH(QString, script);
        QFETCH(int, breakLine);
        QFETCH(QString, hint);
        Fixture f;
        f.load(script);
        f.engine.state.breakLine = breakLine;
        // A text no row expects: if no dialog opens the comparison fails, even in the breakpoint
        // row, whose hint is empty.
        QString shownHint = QStringLiteral("(no dialog)");
        bool hintVisible = false;
        OnModal<ErrorDialog>([&](ErrorDialog* d) {
            auto* label = d->findChild<QLabel*>(QStringLiteral("tcHint"));
            shownHint = label->text();
            // Read while the dialog is open, since a label in a closed dialog is not visible;
            // accept then lets the run return.
            hintVisible = label->isVisible();
            d->accept();
        });
        f.script.startItemClick();
        QCOMPARE(shownHint, hint);
        QCOMPARE(hintVisible, !hint.isEmpty());
    }

    void singleStepAndItsToggleMirrorEachOther() {
        Fixture f;
        QAction* item = f.item("SingleStepItem");
        QToolButton* btn = f.button("StepBtn");
        item->trigger();
        QVERIFY(item->isChecked());
        QVERIFY(btn->isChecked());
        QTest::mouseClick(btn, Qt::LeftButton);
        QVERIFY(!btn->isChecked());
        QVERIFY(!item->isChecked());
        QTest::mouseClick(btn, Qt::LeftButton);
        QVERIFY(item->isChecked());
    }

    void thePausedRunsGosubCallsStandBesideTheGrid() {
        Fixture f;
        f.load(QStringLiteral("GOSUB ONE\nEXIT\n:ONE\n  GOSUB TWO\nEXIT\n:TWO\n%A = 1\nEXIT"));
        f.item("WatchVarItem")->trigger();
        QListWidget* calls = f.debug.watchWindow()->callList();
        QVERIFY(calls->isHidden());
        f.engine.state.breakLine = 6;
        auto report = brenvik::uitest::CloseNextErrorDialog();
        f.script.startItemClick();
        QCOMPARE(*report, (QStringList{"7", "%A = 1", "Breakpoint reached"}));
        QStringList shown;
        for (int r = 0; r < calls->count(); ++r)
            shown << calls->item(r)->text();
        // The innermost call comes first, each with its line counted from 1 and without the blanks
        // it is indented by.
        QCOMPARE(shown, (QStringList{"line 4: GOSUB TWO", "line 1: GOSUB ONE"}));
        QVERIFY(!calls->isHidden());
        // Continue to the end: no calls any more.
        f.script.continueItemClick();
        QVERIFY(calls->isHidden());
    }

    void theMouseOnAVariableShowsItsValue() {
        Fixture f;
        f.load(QStringLiteral("%A = first\nINFO %A and %B"));
        f.item("SingleStepItem")->trigger();
        f.script.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.script));
        f.script.startItemClick();
        brenvik::ide::ScriptEditor* editor = f.script.editor();
        // The middle of a character of line 2.
        auto at = [editor](int column) {
            // The caret's rectangle lies at the left edge of the character; half the width of a %
            // moves the point into its middle, in viewport coordinates.
            QTextCursor c(editor->document()->findBlockByNumber(1));
            c.setPosition(c.position() + column);
            const QRect r = editor->cursorRect(c);
            return QPoint(r.left() + editor->fontMetrics().horizontalAdvance(u'%') / 2,
                          r.center().y());
        };
        // In INFO %A and %B, columns 5 and 6 are the % and the A, and both give the tip; 12 is the
        // % of %B, while 1 is the N of INFO and gives none.
        QCOMPARE(editor->variableTipAt(at(5)), QStringLiteral("%A = first"));
        QCOMPARE(editor->variableTipAt(at(6)), QStringLiteral("%A = first"));
        QCOMPARE(editor->variableTipAt(at(12)), QStringLiteral("%B is not set"));
        QCOMPARE(editor->variableTipAt(at(1)), QString());
        // The mouse resting there: the tooltip says it.
        QHelpEvent rest(QEvent::ToolTip, at(5), editor->viewport()->mapToGlobal(at(5)));
        QApplication::sendEvent(editor->viewport(), &rest);
        // Retried, since the tooltip may appear a moment after the event has been handled.
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("%A = first"));
    }

    void steppingShowsEachAssignmentInTheWatchWindow() {
        Fixture f;
        f.load(QStringLiteral("%A = first\n%C =\n%B = @LEN(%A)\nWAIT 5\nINFO done"));
        f.item("SingleStepItem")->trigger();
        f.item("WatchVarItem")->trigger();
        QVERIFY(f.debug.watchWindow() != nullptr);
        // New filled %1 with the script's name.
        QCOMPARE(f.watched(), (QStringList{"%1=Untitled.VLT", "OK=True"}));
        f.script.startItemClick();
        QCOMPARE(f.watched(), (QStringList{"%1=Untitled.VLT", "%A=first", "OK=True"}));
        f.script.continueItemClick();
        QCOMPARE(f.watched(), (QStringList{"%1=Untitled.VLT", "%A=first", "%C=", "OK=True"}));
        f.script.continueItemClick();
        // The length of first is 5. %B was assigned after %C but stands before it, so the rows
        // follow the names and not the order of assignment.
        QCOMPARE(f.watched(),
                 (QStringList{"%1=Untitled.VLT", "%A=first", "%B=5", "%C=", "OK=True"}));
        QCOMPARE(f.debug.gutter()->pausedLine(), 3);
        // A step over WAIT 5 returns at once with the next line selected.
        f.script.continueItemClick();
        QVERIFY(!f.engine.state.waiting);
        QVERIFY(!f.timer.enabled());
        QCOMPARE(f.script.editor()->textCursor().selectedText(), QStringLiteral("INFO done"));
        QCOMPARE(f.debug.gutter()->pausedLine(), 4);
    }

    void theWatchWindowOpensAndClosesWithItsItemAndToggle() {
        Fixture f;
        QAction* item = f.item("WatchVarItem");
        QToolButton* btn = f.button("WatchBtn");
        QAction* font = f.main.action("WatchWinFontItem");
        QTest::mouseClick(btn, Qt::LeftButton);
        // A QPointer turns null when its object is destroyed, which a plain pointer could not
        // show.
        QPointer<WatchWindow> w = f.debug.watchWindow();
        QVERIFY(!w.isNull());
        QVERIFY(w->isVisible());
        QVERIFY(item->isChecked());
        QVERIFY(font->isEnabled());
        // Its close box: the item unchecked, the toggle up, the font item disabled.
        w->close();
        QVERIFY(!item->isChecked());
        QVERIFY(!btn->isChecked());
        QVERIFY(!font->isEnabled());
        // The views let go of the window as soon as it closes, while the object itself lives until
        // its deferred deletion is carried out.
        QVERIFY(f.debug.watchWindow() == nullptr);
        // The test does not return to an event loop here, so the deferred deletion has to be
        // carried out by hand before the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        // Its placement went to VELTRA.INI as it was destroyed.
        QVERIFY(brenvik::engine::ReadIniInt(f.files, "WatchWin", "Top", 9999) != 9999);
        // The item opens it again, and turns it off.
        item->trigger();
        QVERIFY(f.debug.watchWindow() != nullptr);
        QVERIFY(btn->isChecked());
        item->trigger();
        QVERIFY(f.debug.watchWindow() == nullptr);
        QVERIFY(!btn->isChecked());
    }

    void setFontOffersTheWatchWindowWhileItIsOpen() {
        Fixture f;
        auto* setFont = f.main.findChild<QMenu*>(QStringLiteral("FontItem"));
        QAction* font = f.main.action("WatchWinFontItem");
        // Opening the menu decides, each time it opens.
        emit setFont->aboutToShow();
        QVERIFY(!font->isEnabled());
        f.item("WatchVarItem")->trigger();
        emit setFont->aboutToShow();
        QVERIFY(font->isEnabled());
        f.item("WatchVarItem")->trigger();
        emit setFont->aboutToShow();
        QVERIFY(!font->isEnabled());
    }

    void theWatchWindowsFontComesFromSetFont() {
        Fixture f;
        f.item("WatchVarItem")->trigger();
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPointSize(14);
        f.prompts.font = chosen;
        f.main.action("WatchWinFontItem")->trigger();
        QCOMPARE(f.grid()->font().pointSize(), 14);
        // At 14 points a row is 28 high, twice the point size, so the row height has followed the
        // new font.
        QCOMPARE(f.grid()->rowHeight(0), 28);
    }

    void newAndSaveRefillTheWatchWindow() {
        Fixture f;
        f.load(QStringLiteral("%A = 1"));
        f.item("WatchVarItem")->trigger();
        f.script.startItemClick();
        QCOMPARE(f.watched(), (QStringList{"%1=Untitled.VLT", "%A=1", "OK=True"}));
        // Save As fills the parameters anew from the new name: the script's own variables go.
        QTemporaryDir dir;
        // Queued as the answer to the file prompt; %1 then holds the name without its folder.
        f.prompts.fileNames.push_back(dir.filePath(QStringLiteral("one.vlt")));
        f.main.saveAsItemClick();
        QCOMPARE(f.watched(), (QStringList{"%1=one.vlt", "OK=True"}));
        // Run again so that %A is set once more; otherwise New would have no script variable to
        // remove.
        f.script.startItemClick();
        f.main.newItemClick();
        QCOMPARE(f.watched(), (QStringList{"%1=Untitled.VLT", "OK=True"}));
    }

    void theErrorDialogsHelpJumpsToTheErrorMessagesAndStaysOpen() {
        Fixture f;
        f.load(QStringLiteral("FROB"));
        bool open = false;
        // FROB is no command, so the run opens the error dialog. Whether Help left it open must be
        // noted before accept closes it.
        OnModal<ErrorDialog>([&open](ErrorDialog* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("HelpBtn")),
                              Qt::LeftButton);
            open = d->isVisible();
            d->accept();
        });
        f.script.startItemClick();
        QVERIFY(open);
        QCOMPARE(f.help.calls, QStringList{"jump Error_Messages"});
    }

    void f1InTheScriptWindowOpensTheContents() {
        Fixture f;
        f.script.show();
        // Waits for an active window and not just a shown one, because Qt gives window shortcuts
        // to the active window.
        QVERIFY(QTest::qWaitForWindowActive(&f.script));
        QTest::keyClick(f.script.editor(), Qt::Key_F1);
        QCOMPARE(f.help.calls, QStringList{"jump contents"});
    }

    void theEditorIsHighlightedWithoutTouchingTheScript() {
        Fixture f;
        f.load(QStringLiteral("INFO a\nFROB b"));
        // Taken after the load and before the events run, so that a change made by the
        // highlighting would show up.
        const std::uint64_t revision = f.doc.revision();
        QCoreApplication::processEvents();
        const QTextDocument* d = f.doc.textDocument();
        // The highlighter's formats are kept in the layout of each block, apart from the formats
        // of the text itself.
        QVERIFY(!d->findBlockByNumber(0).layout()->formats().isEmpty());
        QCOMPARE(d->findBlockByNumber(1).layout()->formats().first().format.underlineStyle(),
                 QTextCharFormat::WaveUnderline);
        // Formats are no edit: the engine's snapshot of the lines stays as it is.
        QCOMPARE(f.doc.revision(), revision);
        QVERIFY(!f.doc.isModified());
    }
};

QTEST_MAIN(DebugViewsTest)
#include "debug_views_test.moc"
