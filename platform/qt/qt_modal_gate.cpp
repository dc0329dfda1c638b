#include "platform/qt/qt_modal_gate.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace brenvik::platform {
namespace {

bool g_refused = false;

// More nested modal dialogs than a script can open; bounds the loop should one refuse to close.
constexpr int kMaxNestedDialogs = 64;

}  // namespace

void ModalGate::closeAllAndRefuse() {
    g_refused = true;
    for (int i = 0; i < kMaxNestedDialogs; ++i) {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr) break;
        if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject();
        } else {
            w->close();
        }
        // A dialog that stays up (it refused to close) is left; the loop must not spin on it.
        if (QApplication::activeModalWidget() == w) w->hide();
    }
}

bool ModalGate::refused() {
    return g_refused;
}

}  // namespace brenvik::platform
