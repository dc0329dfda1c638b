// TErrorDlg, the script error dialog: the number of the line that failed (or that runs next, for
// a breakpoint or a stop), the line as written and the message, with OK and Help.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace brenvik::ide {

class ErrorDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit ErrorDialog(QWidget* parent = nullptr);

    // Fills the three value labels. The command is shown as given (the caller trims it),
    // word-wrapped on at most two lines of its label; what does not fit is cut off.
    void setReport(const QString& lineNumber, const QString& command, const QString& message);

    // The report as text: the caption, then "Line No: ", "Command: " and "Error: " with their
    // values, one per line. Ctrl+C in the dialog puts it on the clipboard.
    QString reportText() const;

  signals:
    // The Help button: the environment connects the help topic of the error messages; the
    // dialog stays open.
    void helpRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* lineNo_;
    QLabel* command_;
    QLabel* errMsg_;
    QPushButton* okBtn_;
    QPushButton* helpBtn_;
};

}  // namespace brenvik::ide
