// ControlsDialog: the controls inside another program's window, one per line as a script names
// them ("button:Save"), so that a user can copy a name into the script. The window is the one
// whose title begins with the text given, as WINDOW finds it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace brenvik::platform {
class Accessibility;
class WindowSystem;
}  // namespace brenvik::platform

namespace brenvik::ide {

class ControlsDialog final : public QDialog {
    Q_OBJECT

  public:
    // The services may be null: then no window's controls are listed.
    ControlsDialog(platform::Accessibility* accessibility, platform::WindowSystem* windows,
                   QWidget* parent = nullptr);

    // Lists the controls of the window whose title begins with title (ListBtn).
    void listControls(const QString& title);
    // Copies the chosen control's name to the clipboard (CopyBtn).
    void copyChosen();

  private:
    platform::Accessibility* accessibility_;
    platform::WindowSystem* windows_;
    QLineEdit* title_;
    QListWidget* controls_;
    QLabel* status_;
};

}  // namespace brenvik::ide
