// The script error dialog: its captions and value labels, OK as the default, Help, Ctrl+C.
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include "ide/error_dialog.h"

using brenvik::ide::ErrorDialog;

class ErrorDialogTest : public QObject {
    Q_OBJECT

  private:
    static QLabel* Value(ErrorDialog& d, const char* name) {
        auto* label = d.findChild<QLabel*>(QLatin1String(name));
        // QVERIFY returns without a value when it fails, which a function giving back a pointer
        // cannot do. qFatal ends the program instead, so callers may use the result without a null
        // check.
        if (label == nullptr) qFatal("no label %s", name);
        return label;
    }

  private slots:
    void theDialogIsCentredOnTheScreenAlsoWhenAWindowOwnsIt() {
        QWidget owner;
        owner.setGeometry(10, 10, 200, 100);
        owner.show();
        ErrorDialog d(&owner);
        d.setReport({3, "FROB", "Invalid Command"});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QPoint centre = d.screen()->availableGeometry().center();
        // Within the frame's few pixels; the owner's centre lies far off.
        QVERIFY(qAbs(d.geometry().center().x() - centre.x()) <= 4);
        QVERIFY(qAbs(d.geometry().center().y() - centre.y()) <= 4);
    }

    void showsTheReportAsPlainText() {
        ErrorDialog d;
        d.setReport({3, "INFO <b>x</b> & y", "Invalid Command"});
        QCOMPARE(d.windowTitle(), QStringLiteral("Script Error"));
        QCOMPARE(Value(d, "tcLineNo")->text(), QStringLiteral("3"));
        QCOMPARE(Value(d, "tcCommand")->text(), QStringLiteral("INFO <b>x</b> & y"));
        QCOMPARE(Value(d, "tcErrMsg")->text(), QStringLiteral("Invalid Command"));
        for (const char* name : {"tcLineNo", "tcCommand", "tcErrMsg"}) {
            QCOMPARE(Value(d, name)->textFormat(), Qt::PlainText);
            QVERIFY(!Value(d, name)->font().bold());
        }
        QStringList captions;
        for (QLabel* l : d.findChildren<QLabel*>()) {
            if (l->font().bold() && !l->isHidden()) captions << l->text();
        }
        captions.sort();
        QCOMPARE(captions, (QStringList{"Command:", "Error:", "Line No:"}));
    }

    void aHintShowsBelowTheReportAndIsCopiedWithIt() {
        ErrorDialog d;
        d.setReport({2, "INFOO x", "Invalid Command"});
        QVERIFY(Value(d, "tcHint")->isHidden());
        d.setHint(QStringLiteral("unknown command INFOO; did you mean INFO? (help: key_INFO)"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(Value(d, "tcHint")->isVisible());
        QCOMPARE(Value(d, "tcHint")->textFormat(), Qt::PlainText);
        QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Script Error\nLine No: 2\nCommand: INFOO x\nError: Invalid "
                                "Command\nHint: unknown command INFOO; did you mean INFO? "
                                "(help: key_INFO)\n"));
        d.setHint(QString());
        QVERIFY(Value(d, "tcHint")->isHidden());
    }

    void longCommandWrapsOntoTwoLinesAndIsCut() {
        ErrorDialog d;
        const QString longLine =
            QStringLiteral("INFO ") + QString(QStringLiteral("word ")).repeated(60);
        d.setReport({1, longLine.toStdString(), ""});
        QLabel* command = Value(d, "tcCommand");
        QVERIFY(command->wordWrap());
        const int line = command->fontMetrics().lineSpacing();
        QCOMPARE(command->minimumHeight(), 2 * line);
        QCOMPARE(command->maximumHeight(), 2 * line);
        // Wrapped at the label's width the whole text needs more than those two lines.
        QVERIFY(command->heightForWidth(command->maximumWidth()) > 2 * line);
    }

    void returnChoosesOkAndClosesTheDialog() {
        ErrorDialog d;
        d.setReport({2, "X", "Invalid Command"});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        QVERIFY(ok != nullptr);
        QVERIFY(ok->isDefault());
        QTest::keyClick(&d, Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void helpAsksForHelpAndLeavesTheDialogOpen() {
        ErrorDialog d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QSignalSpy help(&d, &ErrorDialog::helpRequested);
        auto* button = d.findChild<QPushButton*>(QStringLiteral("HelpBtn"));
        QVERIFY(button != nullptr);
        // Return has to stay with OK, so Help may not be the default button.
        QVERIFY(!button->isDefault());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(help.count(), 1);
        QVERIFY(d.isVisible());
    }

    void reportTextIsTheCaptionAndTheThreeValues() {
        QCOMPARE(brenvik::ide::ReportText({12, "GOTO %a", "Label not found"}),
                 QStringLiteral("Script Error\nLine No: 12\nCommand: GOTO %a\nError: Label not "
                                "found\n"));
        QCOMPARE(brenvik::ide::ReportText({1, "", ""}),
                 QStringLiteral("Script Error\nLine No: 1\nCommand: \nError: \n"));
    }

    void ctrlCCopiesTheReport() {
        ErrorDialog d;
        d.setReport({3, "FROBNICATE a, b", "Invalid Command"});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QApplication::clipboard()->clear();
        QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Script Error\nLine No: 3\nCommand: FROBNICATE a, b\n"
                                "Error: Invalid Command\n"));
        QVERIFY(d.isVisible());
    }
};

QTEST_MAIN(ErrorDialogTest)
#include "error_dialog_test.moc"
