// A run and the script it runs: replacing the script ends the run, Stop ends a paused run, and
// Stop reaches a run that waits for one of its message boxes.
#include <QAction>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "environment_fixture.h"
#include "ide/recent_scripts.h"
#include "ide/stoppable_message_box.h"
#include "modal.h"
#include "platform/qt/qt_message_box.h"
#include "test_files.h"

using brenvik::uitest::CloseNextErrorDialog;
using brenvik::uitest::EnvironmentFixture;
using brenvik::uitest::OnModal;

namespace {

const QString kFive = QStringLiteral("INFO 1\nINFO 2\nINFO 3\nINFO 4\nINFO 5");

// Continue as the user gives it: the item (F8) and the button.
void PressContinue(EnvironmentFixture& f) {
    f.script.action("ContinueItem")->trigger();
    f.main.button("ContinueBtn")->click();
}

// A run paused before line 4 at the breakpoint, its report closed.
void PauseBeforeLineFour(EnvironmentFixture& f) {
    f.doc.setText(kFive);
    f.main.showScriptWin();
    f.engine.state.breakLine = 3;
    auto report = CloseNextErrorDialog();
    f.main.runBtnClick();
    QCOMPARE(*report, (QStringList{"4", "INFO 4", "Breakpoint reached"}));
    QCOMPARE(f.shown(), (QStringList{"1", "2", "3"}));
}

// Closes every message box that opens from now on with Return, keeping its text.
void CloseBoxesWithReturn(QStringList& texts) {
    OnModal<QMessageBox>([&texts](QMessageBox* box) {
        texts << box->text();
        QTest::keyClick(box, Qt::Key_Return);
        CloseBoxesWithReturn(texts);
    });
}

}  // namespace

class RunReplacementTest : public QObject {
    Q_OBJECT

  private slots:
    void replacingTheScriptEndsAPausedRun_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("New") << "new";
        QTest::newRow("Open") << "open";
        QTest::newRow("a recent script") << "recent";
    }

    void replacingTheScriptEndsAPausedRun() {
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString other = dir.filePath(QStringLiteral("other.vlt"));
        brenvik::uitest::Write(other, "INFO a\nINFO b\nINFO c\nINFO d\n");
        EnvironmentFixture f;
        PauseBeforeLineFour(f);
        if (how == QLatin1String("new")) {
            f.main.newItemClick();
            f.doc.setText(QStringLiteral("INFO a\nINFO b\nINFO c\nINFO d"));
        } else if (how == QLatin1String("open")) {
            f.prompts.fileNames.push_back(other);
            f.main.openItemClick();
        } else {
            f.main.openRecent(other);
        }
        QVERIFY(!f.script.action("ContinueItem")->isEnabled());
        QVERIFY(!f.script.action("StopItem")->isEnabled());
        PressContinue(f);
        // Line 4 of the new text is not run as a part of the old run.
        QCOMPARE(f.shown(), (QStringList{"1", "2", "3"}));
        // A fresh start runs the new text from its top.
        f.main.runBtnClick();
        QCOMPARE(f.shown(), (QStringList{"1", "2", "3", "a", "b", "c", "d"}));
    }

    void stopEndsAPausedRun_data() {
        QTest::addColumn<bool>("button");
        QTest::newRow("Stop item") << false;
        QTest::newRow("Stop button") << true;
    }

    void stopEndsAPausedRun() {
        QFETCH(bool, button);
        EnvironmentFixture f;
        PauseBeforeLineFour(f);
        QVERIFY(f.script.action("StopItem")->isEnabled());
        QVERIFY(f.main.button("StopBtn")->isEnabled());
        if (button) {
            f.main.button("StopBtn")->click();
        } else {
            f.script.action("StopItem")->trigger();
        }
        QVERIFY(!f.script.action("StopItem")->isEnabled());
        QVERIFY(!f.script.action("ContinueItem")->isEnabled());
        QVERIFY(f.script.action("StartItem")->isEnabled());
        QVERIFY(!f.script.editor()->isReadOnly());
        PressContinue(f);
        QCOMPARE(f.shown(), (QStringList{"1", "2", "3"}));
    }

    void theStopKeyClosesTheScriptsBoxAndStops() {
        EnvironmentFixture f;
        brenvik::platform::QtMessageBox real;
        brenvik::ide::StoppableMessageBox boxes(real, [&f] { f.control.stop(); });
        f.engine.platform.messageBox = &boxes;
        f.doc.setText(QStringLiteral("INFO one\nINFO two\nINFO three"));
        f.main.showScriptWin();
        QStringList boxTexts;
        OnModal<QMessageBox>([&boxTexts](QMessageBox* box) {
            boxTexts << box->text();
            QTest::keyClick(box, Qt::Key_F2, Qt::ControlModifier);
            // Any box after that, if the run went on, is closed with Return.
            CloseBoxesWithReturn(boxTexts);
        });
        auto report = CloseNextErrorDialog();
        f.main.runBtnClick();
        QCOMPARE(*report, (QStringList{"2", "INFO two", "Stopped by user"}));
        QCOMPARE(boxTexts, QStringList{"one"});
    }
};

QTEST_MAIN(RunReplacementTest)
#include "run_replacement_test.moc"
