// This program's own top-level windows as Qt shows them (the environment's windows, message and
// input boxes, file dialogs), told to the window system the moment Qt shows, hides, renames or
// destroys them: a window lookup on the next line of a script finds them as they were left,
// although Qt's requests reach the display on a connection of Qt's own and the window manager
// takes a while to take a window over or let it go.
#pragma once

#include <QHash>
#include <QObject>

#include "platform/window_system.h"

class QWidget;

namespace brenvik::platform {

// The dynamic property of a window that tells the window system of itself, with the frame it
// places (the script's dialogs): QtOwnWindows leaves it alone.
inline constexpr char kTellsWindowSystemItself[] = "brenvikTellsWindowSystemItself";

class QtOwnWindows final : public QObject {
  public:
    // Watches every window of the application from now on; needs a QApplication.
    explicit QtOwnWindows(WindowSystem& windows);
    ~QtOwnWindows() override;
    QtOwnWindows(const QtOwnWindows&) = delete;
    QtOwnWindows& operator=(const QtOwnWindows&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void shown(QWidget* w);
    void hidden(QWidget* w);
    // dying: w is being destroyed (its destroyed signal).
    void closed(QWidget* w, bool dying);

    WindowSystem& windows_;
    QHash<QWidget*, WindowId> ids_;  // the windows told of, with their native windows
};

}  // namespace brenvik::platform
