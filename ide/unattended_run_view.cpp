#include "ide/unattended_run_view.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>

#include "engine/error_report.h"
#include "ide/error_dialog.h"
#include "ide/help.h"
#include "platform/qt/qt_input_box.h"
#include "platform/qt/qt_modal_gate.h"

namespace brenvik::ide {

void UnattendedRunView::showError(const engine::ErrorReport& report) {
    if (!platform::ModalGate::refused()) {
        ErrorDialog dialog;
        dialog.setReport(report);
        if (help_ != nullptr) {
            QObject::connect(&dialog, &ErrorDialog::helpRequested, &dialog,
                             [this] { help_->jump(QString::fromLatin1(kErrorMessagesTopic)); });
        }
        dialog.exec();
    }
    engine::WriteRunReport(stderr, scriptName_, report);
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
