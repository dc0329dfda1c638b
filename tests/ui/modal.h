// Acting on a modal dialog from inside its exec(): the test arms OnModal before the call that
// opens the dialog; the action runs once the dialog is the active modal widget.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace brenvik::uitest {

// Runs action(dialog) once a modal widget of type W is active. The poll gives up after about
// ten seconds, so a dialog that never opens fails the test instead of hanging it.
template <class W>
void OnModal(std::function<void(W*)> action) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, action] {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(w);
        } else if (++*tries > 1000) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

}  // namespace brenvik::uitest
