// The Window Spy against a fake desktop: what it shows of the window under the mouse and the
// active one, that it passes over the environment's own windows, and the lines it inserts.
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <map>

#include "ide/spy_lines.h"
#include "ide/window_spy.h"
#include "platform/fake/fake_screen_pixels.h"

using brenvik::ide::ScriptLine;
using brenvik::ide::SpyLine;
using brenvik::ide::TitleParameter;
using brenvik::ide::WindowSpy;
using brenvik::platform::WindowFacts;
using brenvik::platform::WindowId;

namespace {

class FakeProbe final : public brenvik::platform::WindowProbe {
  public:
    std::map<WindowId, WindowFacts>& windows;
    WindowId& under;
    WindowId& activeOne;
    int& left;
    int& top;

    FakeProbe(std::map<WindowId, WindowFacts>& w, WindowId& u, WindowId& a, int& l, int& t)
        : windows(w), under(u), activeOne(a), left(l), top(t) {}
    bool pointer(int& l, int& t) override {
        l = left;
        t = top;
        return true;
    }
    WindowId underPointer() override { return under; }
    WindowId active() override { return activeOne; }
    bool facts(WindowId w, WindowFacts& out) override {
        const auto it = windows.find(w);
        if (it == windows.end()) return false;
        out = it->second;
        return true;
    }
};

}  // namespace

class WindowSpyTest : public QObject {
    Q_OBJECT

  private:
    std::map<WindowId, WindowFacts> windows_;
    WindowId under_ = 0, active_ = 0;
    int left_ = 0, top_ = 0;
    brenvik::platform::FakeScreenPixels pixels_;

    QString Text(WindowSpy& spy, const char* name) {
        return spy.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

  private slots:
    void init() {
        windows_.clear();
        WindowFacts calc;
        calc.id = 7;
        calc.title = "Calculator, 2";
        calc.windowClass = "Gnome-calculator";
        calc.pid = 4321;
        calc.frame = {100, 50, 400, 300};
        windows_[7] = calc;
        WindowFacts term;
        term.id = 9;
        term.title = "Terminal";
        term.windowClass = "XTerm";
        term.pid = 99;
        term.frame = {0, 0, 640, 480};
        windows_[9] = term;
        WindowFacts own;
        own.id = 11;
        own.title = "Window Spy";
        own.pid = static_cast<std::uint32_t>(getpid());
        windows_[11] = own;
        under_ = 7;
        active_ = 9;
        left_ = 130;
        top_ = 80;
        pixels_.painted[{130, 80}] = 0x3366CC;
    }

    void showsTheWindowUnderTheMouseAndTheActiveOne() {
        QPlainTextEdit editor;
        WindowSpy spy(std::make_unique<FakeProbe>(windows_, under_, active_, left_, top_), &pixels_,
                      [](const QString&) { return true; });
        QCOMPARE(Text(spy, "MouseTitle"), QStringLiteral("Calculator, 2"));
        QCOMPARE(Text(spy, "MouseClass"), QStringLiteral("Gnome-calculator"));
        QCOMPARE(Text(spy, "MousePid"), QStringLiteral("4321"));
        QCOMPARE(Text(spy, "MouseFrame"), QStringLiteral("50, 100, 400, 300"));
        QCOMPARE(Text(spy, "MouseColour"), QStringLiteral("3366CC at 80, 130"));
        QCOMPARE(Text(spy, "ActiveTitle"), QStringLiteral("Terminal"));
        QCOMPARE(Text(spy, "ActivePid"), QStringLiteral("99"));
        // The mouse goes over the spy itself: the window shown stays.
        under_ = 11;
        spy.refresh();
        QCOMPARE(Text(spy, "MouseTitle"), QStringLiteral("Calculator, 2"));
        // Over another window: that one.
        under_ = 9;
        spy.refresh();
        QCOMPARE(Text(spy, "MouseTitle"), QStringLiteral("Terminal"));
    }

    void insertWritesTheChosenLine() {
        QStringList inserted;
        WindowSpy spy(std::make_unique<FakeProbe>(windows_, under_, active_, left_, top_), &pixels_,
                      [&](const QString& line) {
                          inserted << line;
                          return true;
                      });
        auto* kind = spy.findChild<QComboBox*>(QStringLiteral("LineKind"));
        auto* insert = spy.findChild<QPushButton*>(QStringLiteral("InsertBtn"));
        QVERIFY(insert->isEnabled());
        for (int i = 0; i < kind->count(); ++i) {
            kind->setCurrentIndex(i);
            QTest::mouseClick(insert, Qt::LeftButton);
        }
        QCOMPARE(inserted, (QStringList{
                               "WINDOW ACTIVATE, \"Calculator, 2\"",
                               "WINDOW WAIT, \"Calculator, 2\", 10",
                               "WINDOW POSITION, \"Calculator, 2\", 50, 100, 400, 300",
                               "WINDOW WAITCOLOR, \"Calculator, 2\", 30, 30, 3366CC, 10",
                           }));
    }

    void titlesAsParameters_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("parameter");
        QTest::addRow("plain") << "Notepad - (Untitled)"
                               << "Notepad - (Untitled)";
        QTest::addRow("a comma") << "a, b"
                                 << "\"a, b\"";
        QTest::addRow("a variable's mark") << "100% done"
                                           << "\"100% done\"";
        QTest::addRow("a call's mark") << "mail@host"
                                       << "\"mail@host\"";
        QTest::addRow("a blank in front") << " x"
                                          << "\" x\"";
        QTest::addRow("cut before a double quote") << "Say \"hi\", Ann"
                                                   << "\"Say \"";
        QTest::addRow("cut to 126")
            << QString(130, QLatin1Char('w')) << QString(126, QLatin1Char('w'));
        QTest::addRow("not ASCII") << "Größe – €"
                                   << "Größe – €";
    }
    void titlesAsParameters() {
        QFETCH(QString, title);
        QFETCH(QString, parameter);
        QCOMPARE(QString::fromStdString(TitleParameter(title.toStdString())), parameter);
    }
};

QTEST_MAIN(WindowSpyTest)
#include "window_spy_test.moc"
