/*
 * Shows Qt's own dialog for choosing one existing file, after NameFiltersFrom has turned the "|"
 * separated filter into Qt's form. The file name is both input and output: it sets where the
 * dialog starts and is replaced only when a choice is accepted.
 */
#include "platform/qt/qt_file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include "platform/qt/qt_modal_gate.h"
#include "platform/qt/qt_text.h"

namespace brenvik::platform {
namespace {

QString QtPatterns(const QString& patterns) {
    QStringList out;
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (t.isEmpty()) continue;
        // Qt would match "*.*" only against names that contain a dot.
        out << (t == u"*.*" ? QStringLiteral("*") : t);
    }
    return out.join(u' ');
}

}  // namespace

QStringList NameFiltersFrom(std::string_view filter) {
    const QStringList parts = ToQString(filter).split(u'|');
    QStringList filters;
    // Steps over whole pairs; a last part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns = QtPatterns(parts[i + 1]);
        if (patterns.isEmpty()) continue;
        // For "Text (*.txt;*.log)|*.txt;*.log" this is "(*.txt;*.log)", which the description ends
        // with, so the result is "Text (*.txt *.log)" and the patterns are not shown twice.
        // "Logs|*.log" takes the last branch and gives "Logs (*.log)".
        const QString written = QLatin1Char('(') + parts[i + 1].trimmed() + QLatin1Char(')');
        if (description.endsWith(written)) {
            filters << description.left(description.size() - written.size()) + u'(' + patterns +
                           u')';
        } else if (description.isEmpty()) {
            filters << patterns + QStringLiteral(" (") + patterns + u')';
        } else {
            filters << description + QStringLiteral(" (") + patterns + u')';
        }
    }
    return filters;
}

bool QtFileDialog::open(std::string_view title, std::string_view filter, std::string& fileName) {
    if (ModalGate::refused()) return false;

    QFileDialog dialog(nullptr, ToQString(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = NameFiltersFrom(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // Starts in the folder of the earlier file with its name selected; a relative name is resolved
    // against the current directory.
    if (!fileName.empty()) {
        const QFileInfo last(ToQString(fileName));
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = ToUtf8(QFileInfo(chosen.front()).absoluteFilePath());
    return true;
}

}  // namespace brenvik::platform
