// Run > Check Script in the script window: the findings listed below the editor, a click on one
// selecting its line, the lines reported for the editor's marks, and neither the text nor the
// run changed by a check.
#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

#include "environment_fixture.h"
#include "ide/check_panel.h"
#include "ide/debug_views.h"
#include "ide/script_gutter.h"

using brenvik::check::Diagnostic;
using brenvik::check::Severity;
using brenvik::uitest::EnvironmentFixture;

// Drives the check as a user does: a script is set into the fixture's document, the check is
// started by its menu item or slot, and the result is read from the panel's rows, the checkedLines
// signal and the gutter. Rows number lines from 1, while the signal and the gutter carry the same
// lines counted from 0. Tests that need the windows build their own EnvironmentFixture, so no
// findings or marks pass from one to the next.
class CheckScriptTest : public QObject {
    Q_OBJECT

  private slots:
    void rowTextNamesLineColumnAndSeverity_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");
        QTest::addRow("an error") << 3 << 5 << true
                                  << QStringLiteral("Line 3, column 5: error: what");
        QTest::addRow("a warning")
            << 12 << 1 << false << QStringLiteral("Line 12, column 1: warning: what");
    }
    void rowTextNamesLineColumnAndSeverity() {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, error);
        QFETCH(QString, text);
        Diagnostic d;
        d.line = line;
        d.column = column;
        d.severity = error ? Severity::kError : Severity::kWarning;
        d.message = "what";
        QCOMPARE(brenvik::ide::FindingRowText(d), text);
    }

    void findingsAreListedAndAClickSelectsTheirLine() {
        EnvironmentFixture f;
        f.main.newItemClick();
        f.doc.setText(QStringLiteral("INFO fine\nINFOO x\n%A = 5\nIF %A = 5\nEND\n"));
        // Marked as modified so that a check which cleared the flag would be noticed.
        f.doc.setModified(true);
        const QString before = f.doc.text();
        QSignalSpy marks(&f.script, &brenvik::ide::ScriptWindow::checkedLines);
        QAction* item = f.script.action("CheckScriptItem");
        QVERIFY(item != nullptr);
        QVERIFY(item->isEnabled());
        item->trigger();

        brenvik::ide::CheckPanel* panel = f.script.checkPanel();
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->count(), 2);
        QCOMPARE(
            panel->item(0)->text(),
            QStringLiteral("Line 2, column 1: error: unknown command INFOO; did you mean INFO?"));
        QCOMPARE(panel->item(1)->text(),
                 QStringLiteral("Line 4, column 7: warning: IF is true for any non-empty text; "
                                "compare with @EQUAL(%A,5)"));
        QCOMPARE(marks.count(), 1);
        QCOMPARE(marks.at(0).at(0).value<QList<int>>(), (QList<int>{1, 3}));

        // Checking changes neither the text, nor its modified flag, nor the run's state.
        QCOMPARE(f.doc.text(), before);
        QVERIFY(f.doc.isModified());
        QVERIFY(f.script.action("StartItem")->isEnabled());
        QVERIFY(!f.script.action("StopItem")->isEnabled());
        QVERIFY(!f.script.editor()->isReadOnly());
        QCOMPARE(f.engine.state.errorCode, 0);

        // A click on the second finding selects line 4.
        const QRect row = panel->visualItemRect(panel->item(1));
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(f.script.editor()->textCursor().selectedText(), QStringLiteral("IF %A = 5"));

        // Another script: the findings of this one go, with their marks.
        f.prompts.yesNoCancel = {brenvik::ide::Prompts::Answer::kNo};
        f.main.newItemClick();
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->count(), 0);
        QCOMPARE(marks.count(), 2);
        // An empty list takes the marks away; without this second emission a receiver would keep
        // the old script's lines.
        QVERIFY(marks.at(1).at(0).value<QList<int>>().isEmpty());
    }

    // The gutter marks the lines with findings, until the text is edited.
    void theGutterMarksTheLinesUntilAnEdit() {
        EnvironmentFixture f;
        // Declared after the fixture, so it is destroyed before the objects it was constructed
        // with.
        brenvik::ide::DebugViews debug{f.engine, f.control, f.main, f.script, f.view, f.prompts};
        f.main.newItemClick();
        f.doc.setText(QStringLiteral("INFO fine\nINFOO x\nWAIT 90\nREM\n"));
        auto* gutter = f.script.editor()->findChild<brenvik::ide::ScriptGutter*>();
        QVERIFY(gutter != nullptr);
        f.script.checkScriptItemClick();
        QCOMPARE(gutter->checkedLines(), (QList<int>{1, 2}));
        // The x goes into the empty last line, away from both findings, and still clears the two
        // marks: an edit drops the whole list, not just the mark of the changed line.
        f.script.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.script.editor(), QStringLiteral("x"));
        QCOMPARE(gutter->checkedLines(), QList<int>{});
    }

    void aCleanScriptSaysSo() {
        EnvironmentFixture f;
        f.main.newItemClick();
        f.doc.setText(QStringLiteral("INFO fine\n"));
        f.script.checkScriptItemClick();
        brenvik::ide::CheckPanel* panel = f.script.checkPanel();
        QCOMPARE(panel->count(), 1);
        QCOMPARE(panel->item(0)->text(), QStringLiteral("No problems found"));
        // The message is a list row like a finding, but it has no line to go to, so a click on it
        // must not emit lineChosen.
        QSignalSpy chosen(panel, &brenvik::ide::CheckPanel::lineChosen);
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {},
                          panel->visualItemRect(panel->item(0)).center());
        QCOMPARE(chosen.count(), 0);
    }
};

QTEST_MAIN(CheckScriptTest)
#include "check_script_test.moc"
