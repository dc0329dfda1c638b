// The script window's Find and Replace dialogs: small modeless dialogs with the find text (and
// the replace text), Up/Down, Match case, Whole word, and Find Next, Replace, Replace All and
// Cancel.
#pragma once

#include <QDialog>

#include "ide/find_in_script.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace brenvik::ide {

class FindDialog final : public QDialog {
    Q_OBJECT

  public:
    enum class Kind { kFind, kReplace };
    FindDialog(Kind kind, QWidget* parent);

    QString findText() const;
    QString replaceText() const;
    FindOptions options() const;
    void setFindText(const QString& text);

  signals:
    // Find Next.
    void findRequested();
    // Replace (all false) or Replace All (all true).
    void replaceRequested(bool all);

  private:
    QLineEdit* find_;
    QLineEdit* replace_ = nullptr;
    QRadioButton* up_;
    QRadioButton* down_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QCheckBox* regex_;
};

}  // namespace brenvik::ide
