/*
 * Answers the run control's requests with modal dialogs and standard error. Each dialog lives only
 * for its call, so the run waits in it, while the end of the program is posted to the event loop.
 */
#include "ide/unattended_run_view.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>

#include "console/terminal_run_view.h"
#include "ide/error_dialog.h"
#include "ide/help.h"
#include "platform/qt/qt_input_box.h"
#include "platform/qt/qt_modal_gate.h"
#include "platform/qt/qt_text.h"

namespace brenvik::ide {

void UnattendedRunView::showError(std::string_view lineNumber, std::string_view command,
                                  std::string_view message) {
    if (!platform::ModalGate::refused()) {
        ErrorDialog dialog;
        dialog.setReport(platform::ToQString(lineNumber), platform::ToQString(command),
                         platform::ToQString(message));
        // The dialog is the connection's context, so the link ends with it.
        if (help_ != nullptr) {
            QObject::connect(&dialog, &ErrorDialog::helpRequested, &dialog,
                             [this] { help_->jump(QString::fromLatin1(kErrorMessagesTopic)); });
        }
        dialog.exec();
    }
    // Reached with or without the dialog; after a dialog, the report waits until the user closes
    // it.
    console::WriteRunReport(stderr, scriptName_, lineNumber, command, message);
}

void UnattendedRunView::endProgram() {
    // The 0 only ends exec; RunUnattended ignores it and returns the run's error code.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool UnattendedRunView::inputBox(std::string_view caption, std::string_view prompt,
                                 std::string& value) {
    platform::QtInputBox box;
    return box.ask(caption, prompt, value);
}

}  // namespace brenvik::ide
