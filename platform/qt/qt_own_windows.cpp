#include "platform/qt/qt_own_windows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace brenvik::platform {
namespace {

// The windows the window manager takes over: not menus, tooltips and other popups, which it
// never lists.
bool Managed(const QWidget* w) {
    if (!w->isWindow() || w->property(kTellsWindowSystemItself).toBool()) return false;
    if (w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint)) return false;
    switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            return true;
        default:
            return false;
    }
}

// The title as the display has it: the window's title with its "[*]" resolved, or the
// application's name for a window without one.
std::string TitleOf(const QWidget* w) {
    QString title = w->windowHandle() != nullptr ? w->windowHandle()->title() : w->windowTitle();
    if (title.isEmpty()) title = QCoreApplication::applicationName();
    return title.toStdString();
}

WindowRect FrameOf(const QWidget* w) {
    const QRect f = w->frameGeometry();
    return {f.x(), f.y(), f.width(), f.height()};
}

}  // namespace

QtOwnWindows::QtOwnWindows(WindowSystem& windows) : windows_(windows) {
    QCoreApplication::instance()->installEventFilter(this);
}

QtOwnWindows::~QtOwnWindows() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool QtOwnWindows::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowTitleChange &&
        type != QEvent::ModifiedChange && type != QEvent::WinIdChange) {
        return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!Managed(w)) return false;
    // A show or hide that the window system reports (minimised, restored) changes nothing that
    // this program left.
    switch (type) {
        case QEvent::Show:
            if (!event->spontaneous()) shown(w);
            break;
        case QEvent::Hide:
            if (!event->spontaneous()) hidden(w);
            break;
        case QEvent::WindowTitleChange:
        case QEvent::ModifiedChange:  // the title's "[*]" shown or not
            if (ids_.contains(w)) w->isVisible() ? shown(w) : hidden(w);
            break;
        default:
            // The native window made anew (or gone): the old one is closed.
            if (ids_.contains(w) && ids_.value(w) != static_cast<WindowId>(w->internalWinId())) {
                closed(w, false);
            }
            break;
    }
    return false;
}

void QtOwnWindows::shown(QWidget* w) {
    const auto id = static_cast<WindowId>(w->internalWinId());
    if (id == 0) return;
    if (ids_.contains(w) && ids_.value(w) != id) closed(w, false);
    if (!ids_.contains(w)) {
        ids_.insert(w, id);
        connect(w, &QObject::destroyed, this, [this, w] { closed(w, true); });
    }
    windows_.ownWindowShown(id, TitleOf(w), FrameOf(w));
}

void QtOwnWindows::hidden(QWidget* w) {
    if (!ids_.contains(w)) return;
    windows_.ownWindowHidden(ids_.value(w), TitleOf(w), FrameOf(w));
}

void QtOwnWindows::closed(QWidget* w, bool dying) {
    const auto it = ids_.find(w);
    if (it == ids_.end()) return;
    windows_.ownWindowClosed(it.value());
    ids_.erase(it);
    if (!dying) disconnect(w, &QObject::destroyed, this, nullptr);
}

}  // namespace brenvik::platform
