// A Qt text editor for the Wayland benchmarks: a plain text view that takes the keys typed into
// it and logs every text inserted, read fast enough to take thousands of keys a second.
//
//   qt_client TITLE LOG
//
// LOG gets one line "ready" once the editor has the keyboard focus, then the text the editor
// receives (Enter as a line end), appended when the event loop is idle after a burst of keys.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

class Editor final : public QPlainTextEdit {
  public:
    explicit Editor(const QString& logPath) : log_(logPath) {
        log_.open(QIODevice::WriteOnly | QIODevice::Truncate);
        flush_.setSingleShot(true);
        flush_.setInterval(0);
        connect(&flush_, &QTimer::timeout, this, [this] {
            log_.write(pending_.toUtf8());
            log_.flush();
            pending_.clear();
        });
        connect(document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) {
                    if (added <= 0) return;
                    QTextCursor c(document());
                    c.setPosition(position);
                    c.setPosition(position + added, QTextCursor::KeepAnchor);
                    // The document separates paragraphs with U+2029.
                    pending_ += c.selectedText().replace(QChar(0x2029), QChar('\n'));
                    flush_.start();
                });
    }

  protected:
    void focusInEvent(QFocusEvent* e) override {
        QPlainTextEdit::focusInEvent(e);
        if (!ready_) {
            ready_ = true;
            log_.write("ready\n");
            log_.flush();
        }
    }

  private:
    QFile log_;
    QString pending_;
    QTimer flush_;
    bool ready_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    Editor editor(QString::fromLocal8Bit(argv[2]));
    editor.setWindowTitle(QString::fromUtf8(argv[1]));
    editor.resize(400, 300);
    editor.show();
    return app.exec();
}
