// The Qt client of the KWin tests: opens one top-level window per title given, each with a line
// edit, and writes what happens to them to LOG, so that a test can check what a script did.
//
//   kwin_test_client LOG TITLE...
//
// LOG gets "ready PID" once every window is shown, "active TITLE" when a window gets the input
// focus, "TITLE: TEXT" for each line typed into a window's edit (ended by Enter), and "closed
// TITLE" when a window is closed; the client ends when the last window is closed. The windows
// are 400 by 300 pixels.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QFile* logFile = nullptr;

void Log(const QString& line) {
    logFile->write((line + QLatin1Char('\n')).toUtf8());
    logFile->flush();
}

class TestWindow : public QWidget {
  public:
    explicit TestWindow(const QString& title) {
        setWindowTitle(title);
        resize(400, 300);
        auto* layout = new QVBoxLayout(this);
        auto* edit = new QLineEdit(this);
        layout->addWidget(edit);
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            Log(windowTitle() + QStringLiteral(": ") + edit->text());
            edit->clear();
        });
    }

  protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::WindowActivate) Log(QStringLiteral("active ") + windowTitle());
        return QWidget::event(e);
    }
    void closeEvent(QCloseEvent* event) override {
        Log(QStringLiteral("closed ") + windowTitle());
        event->accept();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: kwin_test_client LOG TITLE...\n", stderr);
        return 2;
    }
    QFile log(args[1]);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return 1;
    logFile = &log;
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (qsizetype i = 2; i < args.size(); ++i) {
        windows.push_back(std::make_unique<TestWindow>(args[i]));
        windows.back()->show();
    }
    // Shown once the event loop has run: the compositor has had the windows' first frames.
    QTimer::singleShot(0, [] { Log(QStringLiteral("ready %1").arg(::getpid())); });
    return app.exec();
}
