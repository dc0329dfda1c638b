// The tests' own helper for modal dialogs: it acts on the dialog once its window is the active
// one, and when the dialog it waits for does not come it fails the test and closes what is open.
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QtTest>

#include "modal.h"

using brenvik::uitest::OnModal;

class OnModalTest : public QObject {
    Q_OBJECT

  private slots:
    void actsOnceTheDialogsWindowIsActive() {
        // A window shortcut fires only in the active window: the action's Ctrl+C reaches it.
        QMessageBox box(QMessageBox::NoIcon, "Caption", "Text", QMessageBox::Ok);
        bool active = false;
        int copies = 0;
        QShortcut copy(QKeySequence::Copy, &box);
        QObject::connect(&copy, &QShortcut::activated, [&copies] { ++copies; });
        OnModal<QMessageBox>([&active](QMessageBox* b) {
            active = b->isActiveWindow();
            QTest::keyClick(b, Qt::Key_C, Qt::ControlModifier);
            b->button(QMessageBox::Ok)->click();
        });
        // The poll is due before exec() shows the box, as on a busy machine: it comes first in
        // the box's event loop, ahead of the window system's activation of the box.
        QTest::qSleep(50);
        box.exec();
        QVERIFY(active);
        QCOMPARE(copies, 1);
    }

    void aDialogThatNeverComesFailsAndWhatIsOpenIsClosed() {
        // Armed for a message box while an input box opens: once the wait gives up the test
        // fails (expected here), and the input box is closed, so that exec() returns.
        bool acted = false;
        QEXPECT_FAIL("", "the message box waited for never opens", Continue);
        OnModal<QMessageBox>([&acted](QMessageBox*) { acted = true; }, 300);
        QInputDialog input;
        input.setLabelText("Name");
        QCOMPARE(input.exec(), static_cast<int>(QDialog::Rejected));
        QVERIFY(!acted);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(OnModalTest)
#include "on_modal_test.moc"
