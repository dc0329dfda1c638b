// TDlgForm: the script's dialog as a Qt window, and the toolkit that makes it. A non-modal
// top-level dialog whose controls are placed where the dialog layer says; what the user does is
// reported to the layer's DialogWindowEvents.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <vector>

#include "platform/dialog_toolkit.h"

class QMenu;

namespace brenvik::desktop::qt {

// A picture that reports mouse presses when asked to.
class PictureLabel final : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
    bool reportsClicks = false;

  signals:
    void pressed(Qt::MouseButton button, QPoint position);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TDlgForm final : public QDialog {
    Q_OBJECT
  public:
    explicit TDlgForm(platform::DialogWindowEvents& events);

    // The events go nowhere from now on (the dialog layer has let go of the window).
    void detach() { events_ = nullptr; }
    platform::DialogWindowEvents* events() const { return events_; }

    void setPopupItems(const std::vector<std::string>& captions);
    void setStatusBar(QLabel* status) { status_ = status; }
    bool centred = false;
    // Inside closeEvent: the form must outlive the event and is deleted after it.
    bool inClose() const { return inClose_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Escape clicks no button and does not close the dialog.
    void reject() override {}

  private:
    void placeStatusBar();

    platform::DialogWindowEvents* events_;
    bool inClose_ = false;
    QMenu* popup_ = nullptr;
    QPointer<QLabel> status_;
};

class QtDialogToolkit final : public platform::DialogToolkit {
  public:
    std::unique_ptr<platform::DialogWindow> createWindow(
        platform::DialogWindowEvents& events) override;
    int captionHeight() override;
    int pixelsPerInch() override;
    // The caption height, the same for every window of the process.
    static int CaptionHeight();
};

}  // namespace brenvik::desktop::qt
