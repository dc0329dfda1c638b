// The Window Spy (Tools ▸ Window Spy): a small window that stays on top and shows, for the window
// under the mouse and for the active one, the title, class, process and frame, and the colour
// under the mouse; Insert writes a line for the window under the mouse into the script at the
// caret. The environment's own windows are passed over, so the mouse can go to the spy's button
// and the window it was over stays shown.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/window_probe.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace brenvik::platform {
class ScreenPixels;
}

namespace brenvik::ide {

class WindowSpy final : public QWidget {
    Q_OBJECT

  public:
    // pixels (which may be null) outlives the spy; insert writes a line into the script and
    // tells whether it could.
    WindowSpy(std::unique_ptr<platform::WindowProbe> probe, platform::ScreenPixels* pixels,
              std::function<bool(const QString& line)> insert, QWidget* parent = nullptr);
    ~WindowSpy() override;

    // Looks at the desktop now (the spy does so every 200 ms while it is shown).
    void refresh();
    // Insert: the chosen line for the window under the mouse.
    void insertClick();

  private:
    QLabel* row(const char* name, const QString& caption);
    void showFacts(const platform::WindowFacts& w, QLabel* title, QLabel* cls, QLabel* pid,
                   QLabel* frame);

    std::unique_ptr<platform::WindowProbe> probe_;
    platform::ScreenPixels* pixels_;
    std::function<bool(const QString&)> insert_;
    QTimer* timer_;
    QComboBox* lineKind_;
    QPushButton* insertBtn_;
    QLabel *mouseTitle_, *mouseClass_, *mousePid_, *mouseFrame_;
    QLabel *activeTitle_, *activeClass_, *activePid_, *activeFrame_;
    QLabel* colour_;
    QLabel* swatch_;
    platform::WindowFacts shown_;  // the window under the mouse last shown
    int mouseLeft_ = 0, mouseTop_ = 0;
    std::uint32_t rgb_ = 0;
    QGridLayout* grid_;
    int rows_ = 0;
};

}  // namespace brenvik::ide
