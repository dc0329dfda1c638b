#include "ide/environment.h"

#include <QApplication>
#include <QFileInfo>

#include "engine/engine.h"
#include "engine/run_control.h"
#include "ide/debug_views.h"
#include "ide/environment_run_view.h"
#include "ide/glyphs.h"
#include "ide/help_viewer.h"
#include "ide/main_window.h"
#include "ide/prompts.h"
#include "ide/run_log.h"
#include "ide/script_document.h"
#include "ide/script_window.h"
#include "ide/services.h"
#include "ide/stoppable_message_box.h"

namespace brenvik::ide {

int RunEnvironment(const QString& editFile) {
    ServiceStore store;
    engine::Platform services;
    WireServices(store, services);
    ScriptDocument doc;
    engine::Engine e(services, doc);
    InstallLayers(e);

    QApplication::setWindowIcon(ProgramIcon());
    QtPrompts prompts;
    HelpService help;
    ScriptWindow script(e, doc, help, prompts);
    MainWindow main(e, script, help, prompts);
    EnvironmentRunView view(main, script, help, *services.inputBox);
    engine::RunControl control(e, view);
    StoppableMessageBox boxes(*services.messageBox, [&control] { control.stop(); });
    RunLogBoxes logged(boxes, *script.runLog());
    e.platform.messageBox = &logged;
    control.startInteractive();
    script.setRunControl(&control);
    DebugViews debug(e, control, main, script, view, prompts);

    main.readSettings(*services.files);
    main.useRecentScripts(services.files);
    script.readSettings(*services.files);
    script.updateCursorPosn();
    main.show();
    // Without a file to edit, the scripts that were open when the environment ended last.
    if (!editFile.isEmpty()) {
        main.openScript(QFileInfo(editFile).absoluteFilePath());
    } else if (script.restoreSession(*services.files)) {
        main.showScriptWin();
    }
    return QApplication::exec();
}

}  // namespace brenvik::ide
