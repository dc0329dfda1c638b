#include "ide/stoppable_message_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace brenvik::ide {
namespace {

// Watches the keys of the application while a box is open.
class StopKey final : public QObject {
  public:
    explicit StopKey(std::function<void()>& stop) : stop_(stop) {}
    bool stopped = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F2 &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    stopped = true;
                    if (stop_) stop_();
                    box->close();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()>& stop_;
};

}  // namespace

int StoppableMessageBox::show(std::string_view text, std::string_view caption, int style) {
    StopKey key(stop_);
    qApp->installEventFilter(&key);
    const int answer = boxes_.show(text, caption, style);
    qApp->removeEventFilter(&key);
    return answer;
}

}  // namespace brenvik::ide
