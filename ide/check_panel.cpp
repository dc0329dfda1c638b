/*
 * Turns check findings into list rows and row clicks into line numbers for the editor. A row
 * carries its line as item data beside the visible text, so a click never has to parse that text.
 */
#include "ide/check_panel.h"

#include "ide/script_document.h"

namespace brenvik::ide {
namespace {

// The item data role that holds a row's 0-based line; rows without one (no findings) hold -1.
constexpr int kLineRole = Qt::UserRole;

}  // namespace

QString FindingRowText(const check::Diagnostic& d) {
    // The two strings go into one arg call, which fills %3 and %4 in a single pass; in chained
    // calls a message containing "%4" would be substituted itself.
    return QStringLiteral("Line %1, column %2: %3: %4")
        .arg(d.line)
        .arg(d.column)
        .arg(d.severity == check::Severity::kError ? QStringLiteral("error")
                                                   : QStringLiteral("warning"),
             QString::fromStdString(d.message));
}

std::vector<std::u32string> CheckedLines(const ScriptDocument& doc) {
    std::vector<std::u32string> lines;
    const int n = doc.editorLineCount();
    lines.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        lines.push_back(doc.lineText(i).toStdU32String());
    return lines;
}

CheckPanel::CheckPanel(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("CheckPanel"));
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The "No problems found" row holds -1 and so emits nothing.
        const int line = item->data(kLineRole).toInt();
        if (line >= 0) emit lineChosen(line);
    });
}

void CheckPanel::showFindings(const std::vector<check::Diagnostic>& findings) {
    // Deletes the old items too, so findings do not pile up over repeated checks.
    clear();
    if (findings.empty()) {
        auto* item = new QListWidgetItem(QStringLiteral("No problems found"), this);
        item->setData(kLineRole, -1);
        return;
    }
    for (const check::Diagnostic& d : findings) {
        auto* item = new QListWidgetItem(FindingRowText(d), this);
        item->setData(kLineRole, d.line - 1);
    }
}

}  // namespace brenvik::ide
