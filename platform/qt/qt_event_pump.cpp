/*
 * Runs Qt's pending events once the coarse clock has moved since the last pass, and otherwise
 * returns early.
 */
#include "platform/qt/qt_event_pump.h"

#include <QCoreApplication>

namespace brenvik::platform {

void QtEventPump::processPending() {
    if (skip_ > 0) {
        --skip_;
        return;
    }
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    if (now.tv_sec == last_.tv_sec && now.tv_nsec == last_.tv_nsec) {
        skip_ = kFastLines;
        return;
    }
    // Stored before the events run, so a nested call within the same tick starts no second pass.
    last_ = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace brenvik::platform
