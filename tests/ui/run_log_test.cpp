// The Run Log: off by default; on, a loop of INFO lines fills the pane instead of boxes, while
// WARN stays a box.
#include <QAction>
#include <QtTest>

#include "environment_fixture.h"
#include "ide/run_log.h"

using brenvik::uitest::EnvironmentFixture;

namespace {

struct Fixture : EnvironmentFixture {
    brenvik::ide::RunLogBoxes logged{messageBox, *script.runLog()};
    Fixture() {
        engine.platform.messageBox = &logged;
        main.newItemClick();
        doc.setText(QStringLiteral(
            "%I = 0\nREPEAT\n  %I = @SUCC(%I)\n  INFO line %I\nUNTIL @EQUAL(%I,200)\nWARN done"));
    }
    ~Fixture() { script.hide(); }
};

}  // namespace

class RunLogTest : public QObject {
    Q_OBJECT

  private slots:
    void offByDefaultTheLinesAreBoxes() {
        Fixture f;
        QVERIFY(!f.main.action("RunLogItem")->isChecked());
        QVERIFY(f.script.runLog()->isHidden());
        f.main.runBtnClick();
        QCOMPARE(f.shown().size(), 201);
        QCOMPARE(f.script.runLog()->blockCount(), 1);
    }

    void onTheLogHoldsTheInfoLines() {
        Fixture f;
        f.main.action("RunLogItem")->trigger();
        QVERIFY(!f.script.runLog()->isHidden());
        f.main.runBtnClick();
        // Only the WARN was a box.
        QCOMPARE(f.shown(), QStringList{"done"});
        const QStringList lines = f.script.runLog()->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 200);
        QCOMPARE(lines.front(), QStringLiteral("Untitled.VLT: line 1"));
        QCOMPARE(lines.back(), QStringLiteral("Untitled.VLT: line 200"));
        // The next run starts a fresh log.
        f.main.runBtnClick();
        QCOMPARE(f.script.runLog()->toPlainText().split(u'\n').size(), 200);
        // Off again: boxes again.
        f.main.action("RunLogItem")->trigger();
        f.main.runBtnClick();
        QCOMPARE(f.shown().size(), 1 + 1 + 201);
    }
};

QTEST_MAIN(RunLogTest)
#include "run_log_test.moc"
