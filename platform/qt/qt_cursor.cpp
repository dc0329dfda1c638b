#include "platform/qt/qt_cursor.h"

#include <QApplication>
#include <QCursor>

namespace brenvik::platform {

QtCursor::~QtCursor() {
    set(Shape::kArrow);
}

void QtCursor::set(Shape shape) {
    if (shape == shape_) return;
    // One override at most is pushed, so the arrow always comes back with one restore.
    if (shape == Shape::kHourglass) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QApplication::restoreOverrideCursor();
    }
    shape_ = shape;
}

}  // namespace brenvik::platform
