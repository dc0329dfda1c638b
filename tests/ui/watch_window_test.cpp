// The watch window: the rows ShowVariables makes from the variables and the success flag, the
// grid that shows them, its font and row height, and its settings in VELTRA.INI.
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "engine/settings_file.h"
#include "engine/text_codec.h"
#include "engine/vars.h"
#include "ide/watch_rows.h"
#include "ide/watch_window.h"
#include "platform/fake/fake_file_system.h"

using brenvik::engine::TextFromUtf8;
using brenvik::engine::Vars;
using brenvik::engine::VarSlot;
using brenvik::ide::kWatchRowCount;
using brenvik::ide::ShowVariables;
using brenvik::ide::WatchRows;
using brenvik::ide::WatchWindow;
using brenvik::platform::FakeFileSystem;

namespace {

// "A=text" assigns text to %A; the assignments run in the order given.
void Assign(Vars& vars, const QStringList& assignments) {
    for (const QString& a : assignments) {
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        vars.assign(VarSlot(a[0].unicode()), TextFromUtf8(a.mid(eq + 1).toStdString()));
    }
}

// The rows as "name=value" texts, up to the last that is not empty.
QStringList Listed(const WatchRows& rows) {
    QStringList listed;
    for (const auto& row : rows) {
        if (row.name.empty()) break;
        listed << QString::fromStdString(row.name + "=" + row.value);
    }
    return listed;
}

QStringList AllThirtyFive() {
    QStringList all;
    const QString names = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (QChar c : names)
        all << QString(c) + QLatin1Char('=') + QStringLiteral("v") + c;
    return all;
}

QString Cell(QTableWidget* grid, int r, int c) {
    return grid->item(r, c)->text();
}

}  // namespace

class WatchWinTest : public QObject {
    Q_OBJECT

  private slots:
    void rowsListSetVariablesInOrderThenOk_data() {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("expected");

        QStringList listed;
        for (const QString& a : AllThirtyFive())
            listed << QLatin1Char('%') + a;
        QTest::addRow("all 35 set: OK is the 36th and last row")
            << AllThirtyFive() << true << (listed << QStringLiteral("OK=True"));
        QTest::addRow("none set") << QStringList{} << false << QStringList{"OK=False"};
        QTest::addRow("the order of assignment does not matter")
            << QStringList{"Z=zed", "1=one", "c=see", "9=nine", "A=a"} << true
            << QStringList{"%1=one", "%9=nine", "%A=a", "%C=see", "%Z=zed", "OK=True"};
        QTest::addRow("an empty value is listed, a never-set variable is not")
            << QStringList{"B=", "D=dee"} << false << QStringList{"%B=", "%D=dee", "OK=False"};
        QTest::addRow("a value reassigned shows its last text")
            << QStringList{"2=first", "2=second"} << true << QStringList{"%2=second", "OK=True"};
        QTest::addRow("texts outside ASCII")
            << QStringList{QStringLiteral("E=caf\u00e9 \u0141\u00f3d\u017a")} << true
            << QStringList{QStringLiteral("%E=caf\u00e9 \u0141\u00f3d\u017a"), "OK=True"};
    }

    void rowsListSetVariablesInOrderThenOk() {
        QFETCH(QStringList, assignments);
        QFETCH(bool, ok);
        QFETCH(QStringList, expected);
        Vars vars;
        Assign(vars, assignments);
        const WatchRows rows = ShowVariables(vars, ok);
        QCOMPARE(Listed(rows), expected);
        for (int r = static_cast<int>(expected.size()); r < kWatchRowCount; ++r) {
            QCOMPARE(rows[static_cast<std::size_t>(r)], brenvik::ide::WatchRow{});
        }
    }

    void gridHasTwoColumnsAnd36RowsWithoutHeaders() {
        FakeFileSystem fs;
        WatchWindow w(fs);
        QCOMPARE(w.windowTitle(), QStringLiteral("Watch Variables"));
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("sgWatch"));
        QVERIFY(grid != nullptr);
        QCOMPARE(grid->rowCount(), 36);
        QCOMPARE(grid->columnCount(), 2);
        QCOMPARE(grid->columnWidth(0), 42);
        QCOMPARE(grid->columnWidth(1), 722);
        QVERIFY(!grid->horizontalHeader()->isVisible());
        QVERIFY(!grid->verticalHeader()->isVisible());
        QVERIFY(grid->showGrid());
        QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(grid->font().family(), QStringLiteral("Arial"));
        QCOMPARE(grid->font().pointSize(), 9);
        QCOMPARE(grid->rowHeight(35), 18);
    }

    void aRefillWithFewerVariablesEmptiesEveryRowBelowOk() {
        FakeFileSystem fs;
        WatchWindow w(fs);
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("sgWatch"));
        Vars vars;
        Assign(vars, AllThirtyFive());
        w.showRows(ShowVariables(vars, true));
        QCOMPARE(Cell(grid, 34, 0), QStringLiteral("%Z"));
        QCOMPARE(Cell(grid, 35, 0), QStringLiteral("OK"));
        QCOMPARE(Cell(grid, 35, 1), QStringLiteral("True"));

        // Ctrl+C in the grid copies every row shown.
        QApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        const QStringList copied = QApplication::clipboard()->text().split(u'\n');
        QCOMPARE(copied.size(), 37);  // 36 rows and the end of the last
        QCOMPARE(copied[0], QStringLiteral("%1\tv1"));
        QCOMPARE(copied[35], QStringLiteral("OK\tTrue"));

        vars.clearAll();
        Assign(vars, {"K=kay"});
        w.showRows(ShowVariables(vars, false));
        QCOMPARE(Cell(grid, 0, 0), QStringLiteral("%K"));
        QCOMPARE(Cell(grid, 0, 1), QStringLiteral("kay"));
        QCOMPARE(Cell(grid, 1, 0), QStringLiteral("OK"));
        QCOMPARE(Cell(grid, 1, 1), QStringLiteral("False"));
        for (int r = 2; r < 36; ++r) {
            QCOMPARE(Cell(grid, r, 0), QString());
            QCOMPARE(Cell(grid, r, 1), QString());
        }
        QCOMPARE(w.rowsText(), QStringLiteral("%K\tkay\nOK\tFalse\n"));
    }

    void rowHeightIsTwiceTheFontsPoints_data() {
        QTest::addColumn<int>("points");
        QTest::addRow("8 points") << 8;
        QTest::addRow("12 points") << 12;
        QTest::addRow("20 points") << 20;
    }

    void rowHeightIsTwiceTheFontsPoints() {
        QFETCH(int, points);
        FakeFileSystem fs;
        WatchWindow w(fs);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(points);
        w.setGridFont(font);
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("sgWatch"));
        QCOMPARE(grid->font().pointSize(), points);
        for (int r : {0, 17, 35})
            QCOMPARE(grid->rowHeight(r), 2 * points);
    }

    void fontFromTheSettingsFileSetsTheRowHeight_data() {
        QTest::addColumn<QString>("color");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("rowHeight");
        QTest::addRow("a font record") << "16711680" << 14 << 28;
        QTest::addRow("Color 999 is no record") << "999" << 9 << 18;
        QTest::addRow("no Color is no record") << "" << 9 << 18;
    }

    void fontFromTheSettingsFileSetsTheRowHeight() {
        QFETCH(QString, color);
        QFETCH(int, points);
        QFETCH(int, rowHeight);
        FakeFileSystem fs;
        brenvik::engine::WriteIniInt(fs, "WatchWin", "Size", 14);
        if (!color.isEmpty()) brenvik::engine::WriteIniInt(fs, "WatchWin", "Color", color.toInt());
        WatchWindow w(fs);
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("sgWatch"));
        QCOMPARE(grid->font().pointSize(), points);
        QCOMPARE(grid->rowHeight(0), rowHeight);
        if (color == QLatin1String("16711680")) QCOMPARE(w.gridColor(), QColor(0, 0, 255));
    }

    void closingSignalsDeletesAndWritesTheSettings() {
        FakeFileSystem fs;
        QPointer<WatchWindow> w = new WatchWindow(fs);
        QSignalSpy closing(w.data(), &WatchWindow::closing);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(11);
        font.setBold(true);
        w->setGridFont(font, QColor(0, 0, 255));
        w->move(120, 80);
        w->resize(300, 200);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        const QPoint at = w->pos();
        w->close();
        QCOMPARE(closing.count(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());

        using brenvik::engine::ReadIniInt;
        QCOMPARE(ReadIniInt(fs, "WatchWin", "State", -1), 0);
        QCOMPARE(ReadIniInt(fs, "WatchWin", "Left", -1), at.x());
        QCOMPARE(ReadIniInt(fs, "WatchWin", "Top", -1), at.y());
        QCOMPARE(ReadIniInt(fs, "WatchWin", "Width", -1), 300);
        QCOMPARE(ReadIniInt(fs, "WatchWin", "Height", -1), 200);
        QCOMPARE(ReadIniInt(fs, "WatchWin", "Size", -1), 11);
        QCOMPARE(ReadIniInt(fs, "WatchWin", "Style", -1), 1);
        QCOMPARE(ReadIniInt(fs, "WatchWin", "Color", -1), 16711680);

        // The next window opens where this one was, with its font.
        WatchWindow again(fs);
        QCOMPARE(again.pos(), at);
        QCOMPARE(again.size(), QSize(300, 200));
        QCOMPARE(again.gridFont().pointSize(), 11);
        QVERIFY(again.gridFont().bold());
        QCOMPARE(again.gridColor(), QColor(0, 0, 255));
    }

    void aMinimisedWindowKeepsTheStoredPosition() {
        FakeFileSystem fs;
        using brenvik::engine::WriteIniInt;
        WriteIniInt(fs, "WatchWin", "State", 0);
        WriteIniInt(fs, "WatchWin", "Top", 50);
        WriteIniInt(fs, "WatchWin", "Left", 60);
        WriteIniInt(fs, "WatchWin", "Width", 310);
        WriteIniInt(fs, "WatchWin", "Height", 190);
        {
            WatchWindow w(fs);
            w.setAttribute(Qt::WA_DeleteOnClose, false);
            w.setWindowState(Qt::WindowMinimized);
            w.close();
        }
        QCOMPARE(brenvik::engine::ReadIniInt(fs, "WatchWin", "State", -1), 1);
        QCOMPARE(brenvik::engine::ReadIniInt(fs, "WatchWin", "Top", -1), 50);
        QCOMPARE(brenvik::engine::ReadIniInt(fs, "WatchWin", "Width", -1), 310);
    }
};

QTEST_MAIN(WatchWinTest)
#include "watch_window_test.moc"
