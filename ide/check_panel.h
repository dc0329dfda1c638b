// The findings of Run > Check Script: a small list below the editor, one row per finding, and
// a click on a row selects its line in the editor.
#pragma once

#include <QListWidget>
#include <QString>
#include <string>
#include <vector>

#include "check/diagnostic.h"

namespace brenvik::ide {

class ScriptDocument;

// The text of a finding's row: "Line 3, column 5: error: unknown command INFOO; ...".
QString FindingRowText(const check::Diagnostic& d);

// The script's lines as the editor holds them, each in full, for the check.
std::vector<std::u32string> CheckedLines(const ScriptDocument& doc);

class CheckPanel final : public QListWidget {
    Q_OBJECT

  public:
    explicit CheckPanel(QWidget* parent = nullptr);

    // Shows the findings, or a single row saying that there are none.
    void showFindings(const std::vector<check::Diagnostic>& findings);

  signals:
    // The user chose the finding on line (0-based).
    void lineChosen(int line);
};

}  // namespace brenvik::ide
