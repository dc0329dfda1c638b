#include "ide/prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>

#include "engine/message_boxes.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_modal_gate.h"
#include "platform/qt/qt_text.h"

namespace brenvik::ide {
namespace {

// The file dialog of the environment: Qt's own, with the script filters.
bool AskFileName(QFileDialog::AcceptMode mode, const QString& title, const QStringList& filters,
                 const QString& suffix, QString& name) {
    // A refusal looks like Cancel to the caller: no dialog opens and name stays as it was.
    if (platform::ModalGate::refused()) return false;
    QFileDialog dialog(nullptr, title);
    dialog.setObjectName(mode == QFileDialog::AcceptOpen ? QStringLiteral("OpenDialog")
                                                         : QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // The open dialog does not insist that the file exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
    // An earlier name sets the starting point. If its directory is gone, the dialog keeps its own
    // directory but still offers the file name.
    if (!name.isEmpty()) {
        const QFileInfo last(name);
        if (last.absoluteDir().exists()) dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    name = QFileInfo(chosen.front()).absoluteFilePath();
    return true;
}

}  // namespace

bool QtPrompts::openFileName(QString& name) {
    return AskFileName(QFileDialog::AcceptOpen, QStringLiteral("Open Script"),
                       {QStringLiteral("Script Files (*.vlt)"), QStringLiteral("All files (*)")},
                       QStringLiteral("vlt"), name);
}

// A name typed without a suffix gets this one, so "test" becomes "test.VLT". In save mode Qt
// itself asks before an existing file is chosen.
bool QtPrompts::saveFileName(QString& name) {
    return AskFileName(QFileDialog::AcceptSave, QStringLiteral("Save Script As..."),
                       {QStringLiteral("Script Files (*.vlt)")}, QStringLiteral("VLT"), name);
}

// Any answer other than Yes counts as No.
bool QtPrompts::askYesNo(const QString& text) {
    platform::QtMessageBox box;
    // A carriage return breaks the line in the question.
    QString shown = text;
    shown.replace(u'\r', u'\n');
    return box.show(platform::ToUtf8(shown), engine::kProductName, platform::kMbYesNo) ==
           platform::kIdYes;
}

Prompts::Answer QtPrompts::askYesNoCancel(const QString& text) {
    platform::QtMessageBox box;
    QString shown = text;
    shown.replace(u'\r', u'\n');
    constexpr int kYesNoCancel = 3;
    switch (box.show(platform::ToUtf8(shown), engine::kProductName, kYesNoCancel)) {
        case platform::kIdYes:
            return Answer::kYes;
        case platform::kIdNo:
            return Answer::kNo;
        default:
            return Answer::kCancel;
    }
}

bool QtPrompts::askNumber(const QString& caption, const QString& prompt, int min, int max,
                          int& value) {
    if (platform::ModalGate::refused()) return false;
    bool ok = false;
    const int chosen = QInputDialog::getInt(nullptr, caption, prompt, value, min, max, 1, &ok);
    if (ok) value = chosen;
    return ok;
}

void QtPrompts::warn(const QString& text) {
    platform::QtMessageBox box;
    box.show(platform::ToUtf8(text), engine::kProductName,
             platform::kMbOk | platform::kMbIconExclamation);
}

bool QtPrompts::chooseFont(QFont& font) {
    if (platform::ModalGate::refused()) return false;
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, font, nullptr, QString(), QFontDialog::DontUseNativeDialog);
    // On Cancel getFont returns a font too, so ok, not the returned value, decides.
    if (ok) font = chosen;
    return ok;
}

}  // namespace brenvik::ide
