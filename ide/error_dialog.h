// TErrorDlg, the script error dialog: the number of the line that failed (or that runs next, for
// a breakpoint or a stop), the line as written and the message, with OK and Help.
#pragma once

#include <QDialog>
#include <QString>

#include "engine/error_report.h"

class QLabel;
class QPushButton;

namespace brenvik::ide {

class ErrorDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit ErrorDialog(QWidget* parent = nullptr);

    // Fills the three value labels. The command is shown as given (the report has it trimmed),
    // word-wrapped on at most two lines of its label; what does not fit is cut off.
    void setReport(const engine::ErrorReport& report);
    // The hint below the report ("did you mean INFO? ..."); none when empty.
    void setHint(const QString& hint);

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
    QLabel* hint_;
    QLabel* hintCaption_;
    QPushButton* okBtn_;
    QPushButton* helpBtn_;
    engine::ErrorReport report_;
};

// The report as text: the dialog's caption, then "Line No: ", "Command: " and "Error: " with
// their values, one per line. Ctrl+C in the dialog puts it on the clipboard, followed by
// "Hint: " and the hint when the dialog shows one.
QString ReportText(const engine::ErrorReport& report);

}  // namespace brenvik::ide
