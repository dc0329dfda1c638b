// The Qt services without dialogs: the timer, the event pump, the cursor and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QtTest>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_cursor.h"
#include "platform/qt/qt_event_pump.h"
#include "platform/qt/qt_timer.h"

using brenvik::platform::Cursor;
using brenvik::platform::QtClipboard;
using brenvik::platform::QtCursor;
using brenvik::platform::QtEventPump;
using brenvik::platform::QtTimer;

// Checks the Qt services against a running application, with no dialogs involved. The timer and
// pump tests depend on who serves events: QTRY_VERIFY and qWait run the event loop, while the pump
// test leaves that to processPending alone. The cursor and clipboard tests compare the service's
// own state with what QApplication reports, since both are shared by the whole application.
class QtServicesTest : public QObject {
    Q_OBJECT

  private slots:
    void timerTicksUntilDisabled() {
        QtTimer timer;
        QVERIFY(!timer.enabled());
        QCOMPARE(timer.interval(), 30000);
        int ticks = 0;
        timer.setTickHandler([&] {
            // Disabling from inside the handler must take effect at once: the third tick is the
            // last.
            if (++ticks == 3) timer.disable();
        });
        timer.arm(1);
        QVERIFY(timer.enabled());
        QCOMPARE(timer.interval(), 1);
        QTRY_VERIFY(!timer.enabled());
        QCOMPARE(ticks, 3);
        // At an interval of 1 ms, 20 ms leave room for many more ticks, so one that slipped past
        // disable() would be counted.
        QTest::qWait(20);
        QCOMPARE(ticks, 3);
    }

    void negativeIntervalTicksAtOnce() {
        QtTimer timer;
        // A negative interval is clamped to 0. The handler can be set after arm(), since no tick
        // arrives until QTRY_COMPARE runs the event loop.
        timer.arm(-5);
        QCOMPARE(timer.interval(), 0);
        int ticks = 0;
        timer.setTickHandler([&] {
            ++ticks;
            timer.disable();
        });
        QTRY_COMPARE(ticks, 1);
    }

    // A handler that runs a modal loop (a box opened by the resumed run) gets no tick inside.
    void tickNeverRunsInsideTheHandler() {
        QtTimer timer;
        int depth = 0;
        int deepest = 0;
        int ticks = 0;
        timer.setTickHandler([&] {
            ++depth;
            deepest = std::max(deepest, depth);
            // The first tick holds the handler open for 30 ms in a nested event loop. With a 1 ms
            // interval further ticks fall due in that time, and one delivered there would raise
            // depth to 2.
            if (++ticks == 1) {
                QEventLoop nested;
                QTimer::singleShot(30, &nested, &QEventLoop::quit);
                nested.exec();
            } else {
                timer.disable();
            }
            --depth;
        });
        timer.arm(1);
        QTRY_VERIFY(!timer.enabled());
        QCOMPARE(deepest, 1);
        // At least one tick came after the nested loop, so holding ticks back did not stop the
        // timer for good.
        QVERIFY(ticks >= 2);
    }

    void pumpDeliversPendingEvents() {
        QtEventPump pump;
        bool delivered = false;
        // A queued call waits in the event queue even on the same thread, so the flag stays false
        // until events are processed.
        QMetaObject::invokeMethod(
            qApp, [&] { delivered = true; }, Qt::QueuedConnection);
        // Only the pump serves events here; a tight loop of calls gets the event served.
        QElapsedTimer bound;
        bound.start();
        while (!delivered && bound.elapsed() < 5000)
            pump.processPending();
        QVERIFY(delivered);
    }

    void cursorShowsTheHourglassOnceAndComesBack() {
        QtCursor cursor;
        QCOMPARE(cursor.shape(), Cursor::Shape::kArrow);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        cursor.set(Cursor::Shape::kHourglass);
        // Qt keeps override cursors on a stack. If the second call pushed another one, the single
        // return to the arrow below would leave the hourglass showing.
        cursor.set(Cursor::Shape::kHourglass);
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        cursor.set(Cursor::Shape::kArrow);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        cursor.set(Cursor::Shape::kArrow);
        QCOMPARE(cursor.shape(), Cursor::Shape::kArrow);
        // Destroyed while the hourglass shows, it gives the arrow back.
        {
            QtCursor other;
            other.set(Cursor::Shape::kHourglass);
        }
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void clipboardHoldsText() {
        QtClipboard cb;
        std::string text = "old";
        // The last four bytes are one UTF-8 character that takes two UTF-16 units in a QString, so
        // the text must survive both conversions.
        QVERIFY(cb.setText("Grüße, \xF0\x9F\x98\x80"));
        QVERIFY(cb.readText(text));
        QCOMPARE(text, std::string("Grüße, \xF0\x9F\x98\x80"));
        QVERIFY(cb.clear());
        QVERIFY(!cb.readText(text));
        // A failed read empties the string instead of leaving the old text in it.
        QCOMPARE(text, std::string());

        // A picture is no text.
        auto* data = new QMimeData;
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        // The clipboard takes ownership of data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
        // Set again so that the empty string below can only come from this failed read.
        text = "old";
        QVERIFY(!cb.readText(text));
        QCOMPARE(text, std::string());
    }
};

QTEST_MAIN(QtServicesTest)
#include "qt_services_test.moc"
