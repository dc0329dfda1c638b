// MakeExeDialog, the Make EXE dialog: the launcher's file name, the icon with "Change Icon", the
// choice to add the launcher to the applications menu, OK, Cancel and Help. OK writes the
// launcher for the script into the current directory (makeexe/make_exe.h).
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "makeexe/make_exe.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace brenvik::ide {

class Help;
class Prompts;

class MakeExeDialog final : public QDialog {
    Q_OBJECT

  public:
    // caption: the script window's caption (the script's path); prompts: the warning box; help:
    // the Help button's jump.
    MakeExeDialog(const QString& caption, Prompts& prompts, Help& help, QWidget* parent = nullptr);

    // Make EXE: the dialog shown modally for the script window's caption.
    static void Run(const QString& caption, Prompts& prompts, Help& help, QWidget* parent);

    // Replaces the "Select Icon" dialog (tests): returns the chosen file, empty for Cancel.
    void setIconChooser(std::function<QString()> chooser) { chooseIcon_ = std::move(chooser); }

    void ChangeIconBtnClick();
    void OKBtnClick();
    void HelpBtnClick();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QString SelectIcon();
    void ShowIcon(const makeexe::IconImage& image);
    // The launcher in the applications menu: its icon and desktop entry; empty or the reason.
    QString AddToMenu(const makeexe::Outcome& made);

    QString caption_;
    Prompts& prompts_;
    Help& help_;
    QString iconFile_;  // empty until the user chooses one
    std::function<QString()> chooseIcon_;
    QLabel* exeName_;
    QLabel* iconName_;
    QLabel* iconPic_;
    QCheckBox* addToMenu_;
};

}  // namespace brenvik::ide
