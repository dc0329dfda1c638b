// The program's own windows told to the window system as Qt shows, hides, renames and destroys
// them: top-level windows the window manager takes over, not popups, nor windows that tell of
// themselves.
#include <QDialog>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "platform/fake/fake_window_system.h"
#include "platform/qt/qt_own_windows.h"

using brenvik::platform::FakeWindowSystem;
using brenvik::platform::kTellsWindowSystemItself;
using brenvik::platform::QtOwnWindows;

class OwnWindowsTest : public QObject {
    Q_OBJECT

  private:
    // The entries one a line, so that a failure shows them.
    static QString Joined(const std::vector<std::string>& ops) {
        QString out;
        for (const std::string& op : ops)
            out += QString::fromStdString(op) + u'\n';
        return out;
    }
    static std::string Op(const QWidget& w, const char* what) {
        return "own window " + std::to_string(w.internalWinId()) + " " + what;
    }

  private slots:
    // Shown, renamed, hidden, shown again and destroyed: each told at once, with the title the
    // display has and the frame.
    void aWindowIsToldAsItGoes() {
        FakeWindowSystem windows;
        QtOwnWindows own(windows);
        auto w = std::make_unique<QDialog>();
        w->setWindowTitle(QStringLiteral("Watch Variables"));
        w->setGeometry(40, 30, 200, 100);
        w->show();
        const auto id = static_cast<std::uint64_t>(w->internalWinId());
        QVERIFY(id != 0);
        const FakeWindowSystem::Window* seen = windows.find(id);
        QVERIFY(seen != nullptr);
        QCOMPARE(seen->title, std::string("Watch Variables"));
        QCOMPARE(seen->hidden, false);
        const QRect f = w->frameGeometry();
        QCOMPARE(seen->rect, (brenvik::platform::WindowRect{f.x(), f.y(), f.width(), f.height()}));

        w->setWindowTitle(QStringLiteral("Renamed"));
        QCOMPARE(windows.find(id)->title, std::string("Renamed"));
        w->hide();
        QCOMPARE(windows.find(id)->hidden, true);
        QCOMPARE(windows.find(id)->title, std::string("Renamed"));
        w->show();
        QCOMPARE(windows.find(id)->hidden, false);
        const std::string shown = Op(*w, "shown");
        const std::string hidden = Op(*w, "hidden");
        w.reset();
        QVERIFY(windows.find(id) == nullptr);
        // Destroyed while shown, it is hidden first.
        QCOMPARE(Joined(windows.ops), Joined({shown, shown, hidden, shown, hidden,
                                              "own window " + std::to_string(id) + " closed"}));
    }

    // A window without a title is shown with the application's name, as the display titles it.
    void anUntitledWindowHasTheApplicationsName() {
        FakeWindowSystem windows;
        QtOwnWindows own(windows);
        QWidget w;
        w.show();
        QCOMPARE(windows.find(static_cast<std::uint64_t>(w.internalWinId()))->title,
                 QCoreApplication::applicationName().toStdString());
    }

    // Menus and other popups are no windows of the window manager's; a window that tells of
    // itself (the script's dialog) is left to do so.
    void popupsAndSelfTellingWindowsAreLeftAlone() {
        FakeWindowSystem windows;
        QtOwnWindows own(windows);
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        menu.popup(QPoint(10, 10));
        QWidget dialog;
        dialog.setProperty(kTellsWindowSystemItself, true);
        dialog.setWindowTitle(QStringLiteral("Dialog"));
        dialog.show();
        dialog.setWindowTitle(QStringLiteral("Renamed"));
        dialog.hide();
        menu.hide();
        QCOMPARE(Joined(windows.ops), QString());
    }

    // Once the recorder is gone, nothing more is told.
    void nothingIsToldAfterTheRecorderEnds() {
        FakeWindowSystem windows;
        QWidget w;
        {
            QtOwnWindows own(windows);
            w.show();
        }
        w.setWindowTitle(QStringLiteral("Later"));
        w.hide();
        QCOMPARE(windows.ops.size(), std::size_t{1});
    }
};

QTEST_MAIN(OwnWindowsTest)
#include "own_windows_test.moc"
