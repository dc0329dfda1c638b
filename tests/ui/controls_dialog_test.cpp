// The environment's Controls list against a fake accessibility tree: the controls of the window
// the title names, as scripts name them, and the chosen one copied to the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include "ide/controls_dialog.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/fake/fake_window_system.h"

using brenvik::ide::ControlsDialog;
using brenvik::platform::ControlRole;
using brenvik::platform::FakeAccessibility;
using brenvik::platform::FakeWindowSystem;

// Fills ControlsDialog from two fakes and reads back its child widgets, found by object name. The
// window system leads from a title to an owner, and the accessibility fake supplies the controls
// and records which entry was opened. A new call of listControls replaces the rows of the one
// before, and copyChosen takes the current row, so a listing and a chosen row have to come first.
class ControlsDialogTest : public QObject {
    Q_OBJECT

  private:
    static QStringList Rows(const QListWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }

  private slots:
    void listsTheOwnersWindowAndCopiesTheChosenName() {
        FakeWindowSystem windows;
        windows.add(3, "Report - Editor");
        windows.owners[3] = 12;
        FakeAccessibility accessibility;
        // Entry 13 has the same title and is added first, so a search by title alone could take
        // it; the owner 12 of window 3 must decide, and Other must not be listed.
        accessibility.add(13, "Report - Editor")
            .controls.push_back(FakeAccessibility::Make(ControlRole::kButton, "Other"));
        FakeAccessibility::Frame& frame = accessibility.add(12, "Report - Editor");
        frame.controls.push_back(FakeAccessibility::Make(ControlRole::kEdit, ""));
        frame.controls.push_back(FakeAccessibility::Make(ControlRole::kButton, "Save"));
        // The second Save gets #2 to tell it from the first, which stays without a number; the
        // unnamed edit is listed as edit: with nothing after it.
        frame.controls.push_back(FakeAccessibility::Make(ControlRole::kButton, "Save", 2));
        ControlsDialog dialog(&accessibility, &windows);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ControlsList"));
        QVERIFY(list != nullptr);
        // Part of the title in another letter case is enough: report finds Report - Editor.
        dialog.listControls(QStringLiteral("report"));
        QCOMPARE(Rows(list), (QStringList{"edit:", "button:Save", "button:Save#2"}));
        QCOMPARE(accessibility.ops, (std::vector<std::string>{"open 12"}));
        list->setCurrentRow(2);
        dialog.copyChosen();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("button:Save#2"));
    }

    void sayWhenNoWindowsControlsAreFound() {
        FakeWindowSystem windows;
        FakeAccessibility accessibility;
        accessibility.add(5, "Calculator")
            .controls.push_back(FakeAccessibility::Make(ControlRole::kButton, "="));
        ControlsDialog dialog(&accessibility, &windows);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ControlsList"));
        auto* status = dialog.findChild<QLabel*>(QStringLiteral("StatusLabel"));
        dialog.listControls(QStringLiteral("calc"));
        QCOMPARE(Rows(list), QStringList{"button:="});
        // Frozen after a listing that worked, so the old row has to be removed and not just left
        // unfilled.
        accessibility.frozen = true;
        dialog.listControls(QStringLiteral("calc"));
        QCOMPARE(list->count(), 0);
        QVERIFY(status->text().startsWith(QStringLiteral("No window's controls")));
        // With neither service the call must still return, leaving an empty list.
        ControlsDialog without(nullptr, nullptr);
        without.listControls(QStringLiteral("calc"));
        QCOMPARE(without.findChild<QListWidget*>(QStringLiteral("ControlsList"))->count(), 0);
    }
};

QTEST_MAIN(ControlsDialogTest)
#include "controls_dialog_test.moc"
