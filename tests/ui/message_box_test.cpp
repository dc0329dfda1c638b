// Message boxes: the icon and buttons each style asks for, the answer of each button and of
// Escape, the default button, the text shown as plain text, Ctrl+C.
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "modal.h"
#include "platform/qt/qt_message_box.h"

using brenvik::platform::QtMessageBox;
using brenvik::uitest::OnModal;
using SB = QMessageBox::StandardButton;

// Opens real message boxes through QtMessageBox::show() and answers them from inside their own
// event loop. show() blocks until the box closes, so a test first arms OnModal with an action that
// records the box and presses something, then calls show() and checks the record and the returned
// number. ShowAndPress() packs this up for the table of styles, while the tests for raw bytes and
// Ctrl+C arm their own action. The two metatypes let the tables carry icons and button lists as
// columns.
Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(QList<QMessageBox::StandardButton>)

class MessageBoxTest : public QObject {
    Q_OBJECT

  private:
    // What the box looked like while it was open, copied out because the checks run after show()
    // has returned.
    struct Seen {
        QString caption;
        QString text;
        // Starts as a value other than the PlainText that is expected, so a format never recorded
        // fails the check.
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<SB> buttons;
        SB defaultButton = SB::NoButton;
    };

    // Shows a box, records what it looks like, then presses button (or Escape for NoButton).
    static int ShowAndPress(int style, SB press, Seen& seen, const QString& text = "Go on?") {
        // Armed before show(), which does not return until this action has closed the box. That
        // also keeps the captured reference to seen valid.
        OnModal<QMessageBox>([&seen, press](QMessageBox* box) {
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.format = box->textFormat();
            seen.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen.buttons << box->standardButton(b);
            // The order of buttons follows the platform's layout; sorting here and in the test
            // leaves just the set to compare.
            std::sort(seen.buttons.begin(), seen.buttons.end());
            // Stays NoButton if the box has no default button.
            if (QPushButton* d = box->defaultButton()) seen.defaultButton = box->standardButton(d);
            if (press == SB::NoButton) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else {
                // press has to be a button of the style, since button() gives null for one the box
                // lacks.
                box->button(press)->click();
            }
        });
        QtMessageBox mb;
        return mb.show(text.toStdString(), "Caption", style);
    }

  private slots:
    // QtTest calls this first and runs the slot without _data once per row. A style is a sum of
    // parts: 0x24 is 0x20 for the question icon plus 4 for Yes and No, and 0x21 has the same icon
    // with 1 for OK and Cancel. NoButton in the press column stands for Escape.
    void stylesGiveIconsButtonsAndAnswers_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QList<SB>>("buttons");
        QTest::addColumn<SB>("defaultButton");
        QTest::addColumn<SB>("press");
        QTest::addColumn<int>("answer");
        using L = QList<SB>;
        const auto I = QMessageBox::Information;
        QTest::newRow("INFO: OK, information") << 0x40 << I << L{SB::Ok} << SB::Ok << SB::Ok << 1;
        QTest::newRow("WARN: OK, exclamation")
            << 0x30 << QMessageBox::Warning << L{SB::Ok} << SB::Ok << SB::Ok << 1;
        // With a single button Escape gives 1, the same as OK, and not the 2 of Cancel.
        QTest::newRow("OK alone, Escape is OK")
            << 0 << QMessageBox::NoIcon << L{SB::Ok} << SB::Ok << SB::NoButton << 1;
        QTest::newRow("@ASK Yes") << 0x24 << QMessageBox::Question << L{SB::Yes, SB::No} << SB::Yes
                                  << SB::Yes << 6;
        QTest::newRow("@ASK No") << 0x24 << QMessageBox::Question << L{SB::Yes, SB::No} << SB::Yes
                                 << SB::No << 7;
        // There is no Cancel here, so Escape must give the 7 of No.
        QTest::newRow("@ASK Escape is No")
            << 0x24 << QMessageBox::Question << L{SB::Yes, SB::No} << SB::Yes << SB::NoButton << 7;
        QTest::newRow("@QUERY OK")
            << 0x21 << QMessageBox::Question << L{SB::Ok, SB::Cancel} << SB::Ok << SB::Ok << 1;
        QTest::newRow("@QUERY Cancel")
            << 0x21 << QMessageBox::Question << L{SB::Ok, SB::Cancel} << SB::Ok << SB::Cancel << 2;
        QTest::newRow("@QUERY Escape is Cancel")
            << 0x21 << QMessageBox::Question << L{SB::Ok, SB::Cancel} << SB::Ok << SB::NoButton
            << 2;
        // The three parts add up to 0x113; 0x100 moves the default from Yes to No, the second
        // button.
        QTest::newRow("stop icon, Yes No Cancel, second default")
            << (0x10 | 3 | 0x100) << QMessageBox::Critical << L{SB::Yes, SB::No, SB::Cancel}
            << SB::No << SB::Cancel << 2;
        QTest::newRow("Abort Retry Ignore: Retry")
            << 2 << QMessageBox::NoIcon << L{SB::Abort, SB::Retry, SB::Ignore} << SB::Abort
            << SB::Retry << 4;
        // 0x200 asks for the third button, but this set has two, so the default falls back to the
        // first, Retry.
        QTest::newRow("Retry Cancel, third default is the first")
            << (5 | 0x200) << QMessageBox::NoIcon << L{SB::Retry, SB::Cancel} << SB::Retry
            << SB::Retry << 4;
        // 9 names no button set. The box still gets an OK button, so the user can always close it.
        QTest::newRow("unknown button set is OK")
            << 9 << QMessageBox::NoIcon << L{SB::Ok} << SB::Ok << SB::Ok << 1;
    }

    void stylesGiveIconsButtonsAndAnswers() {
        QFETCH(int, style);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QList<SB>, buttons);
        QFETCH(SB, defaultButton);
        QFETCH(SB, press);
        QFETCH(int, answer);
        std::sort(buttons.begin(), buttons.end());
        Seen seen;
        // The call also fills seen, so it has to come before the checks below.
        QCOMPARE(ShowAndPress(style, press, seen), answer);
        QCOMPARE(seen.caption, QStringLiteral("Caption"));
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(seen.defaultButton, defaultButton);
    }

    void textIsPlainText() {
        Seen seen;
        // The tags would show as bold if the text were taken for rich text, and the é checks the
        // way through UTF-8 and back.
        ShowAndPress(0x40, SB::Ok, seen, QStringLiteral("<b>not bold</b> & é"));
        QCOMPARE(seen.text, QStringLiteral("<b>not bold</b> & é"));
        // text() returns the string as it was set, tags included, in either format; this line is
        // what proves they are not interpreted.
        QCOMPARE(seen.format, Qt::PlainText);
    }

    void bytesThatAreNotUtf8AreShownEscaped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addRow("UTF-8 as it is")
            << QByteArray("caf\xc3\xa9 \xe2\x82\xac") << QStringLiteral("café €");
        // 0xE9 would begin a three-byte UTF-8 sequence, but a dot follows, so that one byte is
        // escaped and the rest stays.
        QTest::addRow("a Latin-1 name")
            << QByteArray("caf\xe9.vlt") << QStringLiteral("caf\\xE9.vlt");
        // The literal is split because b is a hex digit: written in one piece, \xffb would be read
        // as a single escape.
        QTest::addRow("beside UTF-8") << QByteArray(
                                             "a\xff"
                                             "b\xe2\x82\xac")
                                      << QStringLiteral("a\\xFFb€");
        // The first two of the three bytes of the euro sign; each is escaped by itself.
        QTest::addRow("a sequence cut off")
            << QByteArray("x\xe2\x82") << QStringLiteral("x\\xE2\\x82");
        // These two bytes would decode to 0x2F, the slash, which UTF-8 allows only as one byte, so
        // both are shown as escapes.
        QTest::addRow("an overlong form") << QByteArray("\xc0\xaf") << QStringLiteral("\\xC0\\xAF");
    }

    // A name that is not UTF-8 shows its bytes as escapes in the caption and the text, not as
    // replacement characters that look alike for every such name.
    void bytesThatAreNotUtf8AreShownEscaped() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QString caption, text;
        OnModal<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            text = box->text();
            box->button(SB::Ok)->click();
        });
        QtMessageBox mb;
        const std::string raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // The same bytes go into the text, behind a valid prefix, and alone into the caption, so
        // both ways are checked.
        mb.show("Cannot load " + raw, raw, 0);
        QCOMPARE(text, QStringLiteral("Cannot load ") + shown);
        QCOMPARE(caption, shown);
    }

    void ctrlCCopiesCaptionTextAndButtons() {
        QString copied;
        OnModal<QMessageBox>([&copied](QMessageBox* box) {
            // The action runs once the box's window is active; a window shortcut such as this
            // would not fire earlier.
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            // Read while the box is still open: the copy must not depend on closing it.
            copied = QApplication::clipboard()->text();
            box->button(SB::No)->click();
        });
        QtMessageBox mb;
        QCOMPARE(mb.show("Continue?", "ask.vlt", 0x24), 7);
        const QString rule = QStringLiteral("---------------------------\n");
        // Each button caption is followed by three spaces, the last one too, and a rule closes the
        // text.
        QCOMPARE(copied, rule + "ask.vlt\n" + rule + "Continue?\n" + rule + "Yes   No   \n" + rule);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
