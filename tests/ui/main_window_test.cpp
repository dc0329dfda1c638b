// The main window: its toolbar and menus, the bar's size, the About box, the settings, and the
// enabling of the run items and buttons in every state of a run in the editor.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QtTest>

#include "engine/settings_file.h"
#include "environment_fixture.h"
#include "ide/about_box.h"
#include "ide/error_dialog.h"
#include "ide/recent_scripts.h"
#include "modal.h"

using brenvik::ide::AboutBox;
using brenvik::ide::ErrorDialog;
using brenvik::uitest::CloseNextErrorDialog;
using brenvik::uitest::EnvironmentFixture;
using brenvik::uitest::OnModal;

namespace {

// The states of the run items and buttons as one text: the enabled ones among Start, Run,
// Continue (item and button) and Stop (item and button), then "ro" when the editor is read-only.
QString RunSwitches(EnvironmentFixture& f) {
    QStringList on;
    // The items belong to the script window and the buttons to the main window, so one text shows
    // whether the two agree. The fixed order of the names lets it be compared as a whole.
    for (const char* item : {"StartItem", "ContinueItem", "StopItem"}) {
        if (f.script.action(item)->isEnabled()) on << QLatin1String(item);
    }
    for (const char* btn : {"RunBtn", "ContinueBtn", "StopBtn"}) {
        if (f.main.button(btn)->isEnabled()) on << QLatin1String(btn);
    }
    if (f.script.editor()->isReadOnly()) on << QStringLiteral("ro");
    return on.join(u' ');
}

const QString kIdle = QStringLiteral("StartItem RunBtn");
const QString kBusy = QStringLiteral("StopItem StopBtn ro");
// A paused run can be continued, started afresh or ended.
const QString kStopped =
    QStringLiteral("StartItem ContinueItem StopItem RunBtn ContinueBtn StopBtn");

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void toolbarButtonsStandAtTheirPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        QTest::addRow("New") << "NewBtn" << 10 << "New Script File" << true;
        QTest::addRow("Open") << "OpenBtn" << 34 << "Open Script File" << true;
        QTest::addRow("Save") << "SaveBtn" << 58 << "Save Script File" << true;
        QTest::addRow("Cut") << "CutBtn" << 96 << "Cut text" << true;
        QTest::addRow("Copy") << "CopyBtn" << 120 << "Copy text" << true;
        QTest::addRow("Paste") << "PasteBtn" << 144 << "Paste text" << true;
        QTest::addRow("Find") << "FindBtn" << 184 << "Find" << true;
        QTest::addRow("Find Next") << "FindNextBtn" << 208 << "Find Next" << true;
        QTest::addRow("Replace") << "ReplaceBtn" << 232 << "Replace" << true;
        QTest::addRow("Run") << "RunBtn" << 272 << "Run" << false;
        QTest::addRow("Stop") << "StopBtn" << 296 << "Stop" << false;
        QTest::addRow("Continue") << "ContinueBtn" << 320 << "Continue" << false;
        QTest::addRow("Single Step") << "StepBtn" << 360 << "Single Step" << false;
        QTest::addRow("Breakpoint") << "BreakpointBtn" << 384 << "Breakpoint" << false;
        QTest::addRow("Watch") << "WatchBtn" << 408 << "Watch Variables" << false;
        QTest::addRow("Record Keys") << "RecordBtn" << 446 << "Record Keys" << true;
        QTest::addRow("Help") << "HelpBtn" << 534 << "Help Contents" << true;
        QTest::addRow("Search Help") << "HelpSrchBtn" << 558 << "Search Help" << true;
        QTest::addRow("Exit") << "ExitBtn" << 596 << "Exit Brenvik" << true;
    }

    void toolbarButtonsStandAtTheirPlaces() {
        QFETCH(QString, name);
        QFETCH(int, x);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        EnvironmentFixture f;
        QToolButton* b = f.main.button(name.toLatin1().constData());
        QVERIFY(b != nullptr);
        // Position and size are compared in the coordinates of the button's parent, without
        // showing the window; the places are fixed and do not wait for a layout.
        QCOMPARE(b->geometry(), QRect(x, 2, 25, 25));
        QCOMPARE(b->toolTip(), hint);
        QCOMPARE(b->isEnabled(), enabled);
        QVERIFY(!b->icon().isNull());
    }

    // The recorder's toggle is Tools ▸ Record Keys: where keys cannot be recorded (no X
    // display here) both say so once and stay up.
    void theRecordToggleIsToolsRecordKeys() {
        EnvironmentFixture f;
        QToolButton* b = f.main.button("RecordBtn");
        QAction* item = f.script.action("RecordKeysItem");
        QVERIFY(b->isCheckable());
        QVERIFY(f.script.toolsMenu()->actions().contains(item));
        QVERIFY(f.script.toolsMenu()->actions().contains(f.script.action("WindowSpyItem")));
        QVERIFY(!f.script.runMenu()->actions().contains(item));
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(f.prompts.warnings.size(), 1);
        QVERIFY2(f.prompts.warnings[0].startsWith(QStringLiteral("Keys cannot be recorded")),
                 qPrintable(f.prompts.warnings[0]));
        QVERIFY(!b->isChecked());
        QVERIFY(!item->isChecked());
        // The item mirrors into the toggle.
        item->setChecked(true);
        QVERIFY(b->isChecked());
        item->setChecked(false);
        QVERIFY(!b->isChecked());
    }

    void menuBarReadsFileEditRunOptionsHelp() {
        EnvironmentFixture f;
        QStringList menus;
        for (QAction* a : f.main.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Run", "&Tools", "&Options", "&Help"}));
        const struct {
            const char* name;
            const char* text;
            const char* shortcut;
        } items[] = {
            {"NewItem", "&New", "Ctrl+N"},
            {"OpenItem", "&Open...", "Ctrl+O"},
            {"SaveItem", "&Save", "Ctrl+S"},
            {"SaveAsItem", "Save &As...", "Ctrl+Shift+S"},
            {"CloseItem", "&Close", "Ctrl+W"},
            {"ExitItem", "E&xit", "Alt+X"},
            {"MinimizeItem", "&Minimize on Run", ""},
            {"ScriptWinFontItem", "&Script Window", ""},
            {"DefDirItem", "&Default Directory", ""},
            {"ContentsItem", "&Contents", "F1"},
            {"SearchforHelpOnItem", "&Search for Help On...", "Ctrl+F1"},
            {"AboutItem", "&About...", ""},
        };
        for (const auto& item : items) {
            QAction* a = f.main.action(item.name);
            QVERIFY2(a != nullptr, item.name);
            QCOMPARE(a->text(), QString::fromLatin1(item.text));
            QCOMPARE(a->shortcut().toString(), QString::fromLatin1(item.shortcut));
        }
        QVERIFY(!f.main.action("WatchWinFontItem")->isEnabled());
        QVERIFY(f.main.action("MinimizeItem")->isCheckable());
        QCOMPARE(f.script.action("StartItem")->shortcut().toString(), QStringLiteral("F9"));
        QCOMPARE(f.script.action("StopItem")->shortcut().toString(), QStringLiteral("Ctrl+F2"));
        QCOMPARE(f.script.action("ContinueItem")->shortcut().toString(), QStringLiteral("F8"));
        QVERIFY(!f.script.action("SingleStepItem")->isEnabled());
        QVERIFY(!f.script.action("WatchVarItem")->isEnabled());
    }

    void withoutAStoredPlaceTheBarStandsAtTheTop() {
        EnvironmentFixture f;
        f.main.readSettings(f.files);
        QCOMPARE(f.main.pos(), f.main.screen()->availableGeometry().topLeft());
    }

    void barHasAFixedHeightAndAMinimumWidth() {
        EnvironmentFixture f;
        f.main.show();
        // Minimum and maximum are equal, which is what fixes the height. The resize to 400 below
        // is therefore cut back to barHeight().
        QCOMPARE(f.main.minimumHeight(), f.main.barHeight());
        QCOMPARE(f.main.maximumHeight(), f.main.barHeight());
        QVERIFY(f.main.minimumWidth() >= 640);
        f.main.resize(700, 400);
        QCOMPARE(f.main.height(), f.main.barHeight());
        QVERIFY(!(f.main.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void aboutBoxShowsTheProduct() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("About Brenvik"));
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("ProductName"))->text(),
                 QStringLiteral("Brenvik"));
        QVERIFY(box.findChild<QLabel*>(QStringLiteral("ProductName"))->font().bold());
        QCOMPARE(box.findChild<QLabel*>(QStringLiteral("Version"))->text(),
                 QStringLiteral("Version 1.01"));
        QVERIFY(!box.findChild<QLabel*>(QStringLiteral("ProgramIcon"))->pixmap().isNull());
    }

    void runSwitchesFollowEveryState() {
        EnvironmentFixture f;
        // With no script loaded the Run button is off, although the Start item is not.
        QCOMPARE(RunSwitches(f), QStringLiteral("StartItem"));
        f.doc.setText(QStringLiteral("INFO a\nWAIT 5\nINFO b\nINFO c"));
        f.main.showScriptWin();
        QCOMPARE(RunSwitches(f), kIdle);

        // Running: seen from inside the run, between two lines.
        QString running;
        // The callback runs while runBtnClick() is still executing lines, the one moment at which
        // the running state can be seen from outside. Each call overwrites the text, so the last
        // one before the WAIT is what gets compared.
        f.events.onPump = [&](long) { running = RunSwitches(f); };
        f.main.runBtnClick();
        QCOMPARE(running, kBusy);
        // Removed so that the later steps of the run no longer write to the local variable.
        f.events.onPump = nullptr;
        // Suspended in the WAIT.
        QVERIFY(f.engine.state.waiting);
        // runBtnClick() has returned, yet the run is not over: a suspended script keeps the same
        // switches as one executing its lines.
        QCOMPARE(RunSwitches(f), kBusy);

        // Stopped: the line after the WAIT runs, the stop is reported with the line after it.
        auto report = CloseNextErrorDialog();
        // The dialog closer has to be in place before this click, because the stop is reported in
        // a modal dialog that would otherwise hold the test.
        f.main.stopBtnClick();
        QCOMPARE(*report, (QStringList{"4", "INFO c", "Stopped by user"}));
        QCOMPARE(RunSwitches(f), kStopped);
        // The selected line has not been executed; it is where Continue will go on.
        QCOMPARE(f.script.editor()->textCursor().selectedText(), QStringLiteral("INFO c"));

        // Ended: Continue runs on to the end.
        f.main.continueBtnClick();
        // One b and one c: the line run during the stop is not repeated, and the line named in the
        // report is not skipped.
        QCOMPARE(f.shown(), (QStringList{"a", "b", "c"}));
        QCOMPARE(RunSwitches(f), kIdle);
    }

    void aRunningScriptIsEndedOnlyWhenTheUserAgrees() {
        EnvironmentFixture f;
        f.doc.setText(QStringLiteral("WAIT 5\nINFO b"));
        f.main.showScriptWin();
        f.main.runBtnClick();
        QVERIFY(f.engine.state.waiting);
        // No: the script and its run stay.
        f.prompts.yesNo = {false, false};
        f.main.newItemClick();
        f.main.openItemClick();
        QCOMPARE(f.prompts.questions.size(), 2);
        QCOMPARE(f.prompts.questions[0], QStringLiteral("A script is running.\rStop it?"));
        QVERIFY(f.prompts.fileDialogs.isEmpty());
        // Undo does not reach the read-only editor either.
        f.script.undoItemClick();
        QCOMPARE(f.doc.text(), QStringLiteral("WAIT 5\nINFO b"));
        QVERIFY(f.engine.state.waiting);

        // Yes: the run ends without running another line, and the new script is idle.
        f.prompts.yesNo = {true};
        f.main.newItemClick();
        QCOMPARE(f.script.windowTitle(), QStringLiteral("Untitled.VLT"));
        QVERIFY(!f.engine.state.waiting);
        QCOMPARE(RunSwitches(f), kIdle);
        f.timer.advance(5000);
        QVERIFY(f.shown().isEmpty());
    }

    void failingLineIsSelectedAndReported() {
        EnvironmentFixture f;
        // A long line before the failing one: the selection counts it in full.
        f.doc.setText(QStringLiteral("REM ") + QString(300, u'x') +
                      QStringLiteral("\n\n  BOGUS 1\n"));
        f.main.showScriptWin();
        auto report = CloseNextErrorDialog();
        f.script.startItemClick();
        // The report gives the line without its indentation, while the selection below keeps the
        // two spaces. The first line has 4 + 300 characters; with its line break and the empty
        // line's, the failing line starts at position 306, which the selection must hit.
        QCOMPARE(*report, (QStringList{"3", "BOGUS 1", "Invalid Command"}));
        QCOMPARE(f.script.editor()->textCursor().selectedText(), QStringLiteral("  BOGUS 1"));
        // A failed run cannot be continued, so the switches return to idle and not to stopped.
        QCOMPARE(RunSwitches(f), kIdle);
    }

    void minimizeOnRunHidesTheWindowsUntilTheRunReturns() {
        EnvironmentFixture f;
        // Shown first, since the test is about a visible window being minimized and brought back.
        f.main.show();
        f.doc.setText(QStringLiteral("WAIT 1\nINFO done"));
        f.main.showScriptWin();
        f.main.action("MinimizeItem")->setChecked(true);
        f.main.runBtnClick();
        // The click returns at the WAIT with the run unfinished, so the windows have to stay
        // hidden beyond the end of the click handler.
        QVERIFY(f.engine.state.waiting);
        QVERIFY(f.main.isMinimized());
        QVERIFY(!f.script.isVisible());
        // Ends the one-second WAIT and runs the rest of the script inside this call; the windows
        // are back when it returns.
        f.timer.advance(1000);
        QCOMPARE(f.shown(), QStringList{"done"});
        QVERIFY(!f.main.isMinimized());
        QVERIFY(f.script.isVisible());
    }

    void commandLineFillsTheParameters() {
        EnvironmentFixture f;
        // The answer is queued before the command that asks for it. Quotes keep words together and
        // are then removed, so %1 becomes x and %2 becomes y z.
        f.inputBox.answers.push_back("x \"y z\"");
        f.doc.setText(QStringLiteral("INFO [%1][%2]"));
        f.main.showScriptWin();
        f.script.cmdLineItemClick();
        // Continue, and not Start, runs the script with the parameters that cmdLineItemClick() has
        // just set.
        f.script.continueItemClick();
        QCOMPARE(f.shown(), QStringList{"[x][y z]"});
    }

    void recentScriptsKeepTheLastEight_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("result");
        QTest::addRow("into an empty list") << QStringList{} << "a" << QStringList{"a"};
        QTest::addRow("newest first") << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
        // A path already in the list moves and is not entered twice; the others keep their order.
        QTest::addRow("moved to the front")
            << QStringList{"a", "b", "c"} << "b" << QStringList{"b", "a", "c"};
        // Nine entries would result, so the oldest, "8", is dropped from the end.
        QTest::addRow("the ninth falls off")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "9"
            << QStringList{"9", "1", "2", "3", "4", "5", "6", "7"};
    }

    void recentScriptsKeepTheLastEight() {
        QFETCH(QStringList, list);
        QFETCH(QString, path);
        QFETCH(QStringList, result);
        QCOMPARE(brenvik::ide::WithRecent(list, path), result);
    }

    void recentScriptsAreKeptAndAMissingOneIsDropped() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.vlt"));
        const QString b = dir.filePath(QStringLiteral("b.vlt"));
        // The scripts are real files on disk, because opening a recent one checks that it still
        // exists. The list of recent scripts itself is kept in the fake file system below.
        for (const QString& p : {a, b}) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("INFO x\n");
        }
        // Declared before the fixtures that are given its address, so it outlives them. It stands
        // for the saved state that passes from one session to the next.
        brenvik::platform::FakeFileSystem files;
        {
            // The block ends the first session: f is gone before g reads the list.
            EnvironmentFixture f;
            f.main.useRecentScripts(&files);
            QVERIFY(f.main.openScript(a));
            QVERIFY(f.main.openScript(b));
            // The script opened last comes first.
            QCOMPARE(f.main.recentScripts().list(), (QStringList{b, a}));
        }
        EnvironmentFixture g;
        g.main.useRecentScripts(&files);
        QCOMPARE(g.main.recentScripts().list(), (QStringList{b, a}));
        QFile::remove(b);
        // The list still holds b, so the missing file is noticed when it is opened: the user is
        // warned and the entry goes.
        g.main.openRecent(b);
        QCOMPARE(g.prompts.warnings,
                 QStringList{b + QStringLiteral(" no longer exists; it is taken off the recent "
                                                "scripts.")});
        QCOMPARE(g.main.recentScripts().list(), QStringList{a});
        g.main.openRecent(a);
        QCOMPARE(g.script.windowTitle(), a);
        // g is still alive here, so the shortened list must have been written when the entry was
        // dropped and not when the window was destroyed.
        EnvironmentFixture h;
        h.main.useRecentScripts(&files);
        QCOMPARE(h.main.recentScripts().list(), QStringList{a});
    }

    void settingsGoToVeltraIniAndComeBack() {
        brenvik::platform::FakeFileSystem files;
        {
            EnvironmentFixture f;
            f.main.action("MinimizeItem")->setChecked(true);
            f.script.move(100, 120);
            f.script.resize(500, 300);
            QFont font(QStringLiteral("Monospace"), 14);
            font.setBold(true);
            f.script.editor()->setFont(font);
            f.main.writeSettings(files);
        }
        // The default of 0 differs from the expected value, so an entry that was not written fails
        // the check.
        QCOMPARE(brenvik::engine::ReadIniInt(files, "Program", "MinOnRun", 0), 1);
        // The main window's writeSettings() also wrote the script window's section; reading back
        // takes one call for each window.
        QCOMPARE(brenvik::engine::ReadIniInt(files, "Sourcewin", "Width", 0), 500);
        // Style 1 is what setBold(true) above leaves in the file.
        QCOMPARE(brenvik::engine::ReadIniInt(files, "Sourcewin", "Style", 0), 1);
        EnvironmentFixture g;
        g.main.readSettings(files);
        g.script.readSettings(files);
        QVERIFY(g.main.action("MinimizeItem")->isChecked());
        QCOMPARE(g.script.size(), QSize(500, 300));
        QCOMPARE(g.script.editor()->font().pointSize(), 14);
        QVERIFY(g.script.editor()->font().bold());

        // A font record with Color 999 is ignored as a whole.
        brenvik::engine::WriteIniInt(files, "Sourcewin", "Color", 999);
        EnvironmentFixture h;
        // Taken before the settings are read. The file still holds the bold 14-point font from
        // above, so the two would differ if any part of the record were applied.
        const QFont designed = h.script.editor()->font();
        h.script.readSettings(files);
        QCOMPARE(h.script.editor()->font(), designed);
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
