// Acting on a modal dialog from inside its exec(): the test arms OnModal before the call that
// opens the dialog; the action runs once the dialog is the active modal widget and the window
// system has made its window the active one (before that, its window shortcuts do not fire).
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

namespace brenvik::uitest {

// Runs action(dialog) once a modal widget of type W is active in an active window. The poll
// gives up after giveUpMs (ten seconds, far more than any dialog takes to open): the test fails,
// and the modal widget open then (if any) is closed, so that the call waiting in its exec()
// returns instead of hanging until the test's time-out.
template <class W>
void OnModal(std::function<void(W*)> action, int giveUpMs = 10000) {
    // Owned by the application, so that a poll still waiting when the program ends goes with it.
    auto* poll = new QTimer(QCoreApplication::instance());
    auto deadline = std::make_shared<QDeadlineTimer>(giveUpMs);
    const QByteArray armedIn = QTest::currentTestFunction();
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, action, armedIn] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* w = qobject_cast<W*>(modal);
        if (w != nullptr && w->isActiveWindow()) {
            poll->stop();
            poll->deleteLater();
            action(w);
        } else if (deadline->hasExpired()) {
            poll->stop();
            poll->deleteLater();
            const QByteArray why = w != nullptr ? "the modal dialog never became the active window"
                                   : modal != nullptr
                                       ? "another modal widget is open instead of the dialog"
                                       : "no modal dialog opened";
            QTest::qFail(armedIn + ": " + why, __FILE__, __LINE__);
            if (auto* d = qobject_cast<QDialog*>(modal)) {
                d->reject();
            } else if (modal != nullptr) {
                modal->close();
            }
        }
    });
    poll->start(10);
}

}  // namespace brenvik::uitest
