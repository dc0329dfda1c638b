// The view of an unattended run: the report in the script error dialog, modal, closed by OK.
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "environment_fixture.h"
#include "ide/error_dialog.h"
#include "ide/unattended_run_view.h"
#include "modal.h"

using brenvik::ide::ErrorDialog;
using brenvik::ide::UnattendedRunView;
using brenvik::uitest::OnModal;

// Runs the unattended view's error report and its help button through a real modal dialog, then
// checks that its other calls put up no window. In the dialog tests a handler is armed first,
// since showError returns only after the dialog is closed. The handler works the dialog from
// inside that call and copies what it sees into locals, which are compared afterwards.
class RunViewTest : public QObject {
    Q_OBJECT

  private slots:
    void errorIsShownInTheDialog() {
        QString lineNo, command, message, title;
        OnModal<ErrorDialog>([&](ErrorDialog* d) {
            title = d->windowTitle();
            lineNo = d->findChild<QLabel*>(QStringLiteral("tcLineNo"))->text();
            command = d->findChild<QLabel*>(QStringLiteral("tcCommand"))->text();
            message = d->findChild<QLabel*>(QStringLiteral("tcErrMsg"))->text();
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        // No help is given here, so the pointer is optional; the next test passes one.
        UnattendedRunView view("job.vlt");
        view.showError({3, "GOTO NOWHERE", "Label not found"});
        QCOMPARE(title, QStringLiteral("Script Error"));
        QCOMPARE(lineNo, QStringLiteral("3"));
        QCOMPARE(command, QStringLiteral("GOTO NOWHERE"));
        QCOMPARE(message, QStringLiteral("Label not found"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void helpJumpsToTheErrorMessagesAndTheDialogStaysOpen() {
        brenvik::uitest::FakeHelp help;
        bool open = false;
        OnModal<ErrorDialog>([&open](ErrorDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("HelpBtn"))->click();
            // Read straight after the click and before accept, so it tells whether Help itself
            // closed the dialog. The accept is then what lets showError return.
            open = d->isVisible();
            d->accept();
        });
        UnattendedRunView view("job.vlt", &help);
        view.showError({1, "FROB", "Invalid Command"});
        QVERIFY(open);
        QCOMPARE(help.calls, QStringList{"jump Error_Messages"});
    }

    void windowsAndMenusStayAlone() {
        UnattendedRunView view("job.vlt");
        QVERIFY(!view.singleStepChecked());
        QVERIFY(!view.watchVarsChecked());
        QVERIFY(!view.minimizeOnRunChecked());
        view.hideWindow(UnattendedRunView::Window::kMain);
        view.setEditorReadOnly(true);
        // The list holds hidden top-level widgets too, so this also proves that no window was made
        // and merely kept out of sight.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

QTEST_MAIN(RunViewTest)
#include "run_view_test.moc"
