// The input box: caption, the prompt cut to 63 characters and shown as plain text, the text cut
// to 255, OK with the edited text, Cancel leaving the text alone.
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "modal.h"
#include "platform/qt/qt_input_box.h"

using brenvik::platform::QtInputBox;
using brenvik::uitest::OnModal;

// ask() blocks in a modal dialog, so each test first hands OnModal the user's part and then calls
// ask().
class InputBoxTest : public QObject {
    Q_OBJECT

  private slots:
    void okGivesTheTypedText() {
        QString caption, prompt, offered;
        OnModal<QInputDialog>([&](QInputDialog* d) {
            caption = d->windowTitle();
            prompt = d->labelText();
            offered = d->textValue();
            auto* edit = d->findChild<QLineEdit*>();
            // Selecting all makes the typing replace "Smith" instead of adding to it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Jones"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QtInputBox box;
        std::string text = "Smith";
        QVERIFY(box.ask("input.vlt", "Name?", text));
        QCOMPARE(text, std::string("Jones"));
        QCOMPARE(caption, QStringLiteral("input.vlt"));
        QCOMPARE(prompt, QStringLiteral("Name?"));
        QCOMPARE(offered, QStringLiteral("Smith"));
    }

    void cancelLeavesTheTextAlone() {
        OnModal<QInputDialog>([](QInputDialog* d) {
            auto* edit = d->findChild<QLineEdit*>();
            QTest::keyClicks(edit, QStringLiteral("typed but cancelled"));
            QTest::keyClick(edit, Qt::Key_Escape);
        });
        QtInputBox box;
        std::string text = "Smith";
        // The false result tells the caller of the Cancel; the typed text is dropped.
        QVERIFY(!box.ask("c", "Name?", text));
        QCOMPARE(text, std::string("Smith"));
    }

    void promptIsCutTo63AndShownAsPlainText() {
        // 3 + 67 = 70 characters, of which the tag and 60 é remain. Each é takes two bytes in
        // UTF-8, so a cut by bytes would give a shorter prompt.
        const QString long70 = QStringLiteral("<b>") + QString(67, u'é');
        QString prompt;
        // Starts at a value other than the expected one, so the test fails if no label shows the
        // prompt.
        Qt::TextFormat format = Qt::AutoText;
        OnModal<QInputDialog>([&](QInputDialog* d) {
            prompt = d->labelText();
            for (QLabel* l : d->findChildren<QLabel*>()) {
                if (l->text() == prompt) format = l->textFormat();
            }
            d->reject();
        });
        QtInputBox box;
        std::string text;
        box.ask("c", long70.toStdString(), text);
        QCOMPARE(prompt, long70.left(63));
        QCOMPARE(format, Qt::PlainText);
    }

    void textIsCutTo255BothWays() {
        int offeredLength = 0;
        OnModal<QInputDialog>([&](QInputDialog* d) {
            offeredLength = d->textValue().size();
            auto* edit = d->findChild<QLineEdit*>();
            // With the cursor at the end, "xyz" would follow the 255th character; the length limit
            // discards it.
            edit->end(false);
            QTest::keyClicks(edit, QStringLiteral("xyz"));  // the field is full already
            d->accept();
        });
        QtInputBox box;
        std::string text(300, 'a');
        QVERIFY(box.ask("c", "p", text));
        QCOMPARE(offeredLength, 255);
        // The caller's 300 characters come back as 255 even though nothing was edited, since OK
        // writes the field's text back.
        QCOMPARE(text, std::string(255, 'a'));
    }
};

QTEST_MAIN(InputBoxTest)
#include "input_box_test.moc"
