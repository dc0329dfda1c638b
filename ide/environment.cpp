#include "ide/environment.h"

#include <QApplication>
#include <QFileInfo>

#include "engine/engine.h"
#include "engine/run_control.h"
#include "ide/environment_run_view.h"
#include "ide/glyphs.h"
#include "ide/help.h"
#include "ide/main_window.h"
#include "ide/prompts.h"
#include "ide/script_document.h"
#include "ide/script_window.h"
#include "ide/services.h"

namespace brenvik::ide {

int RunEnvironment(const QString& editFile) {
    ServiceStore store;
    engine::Platform services;
    WireServices(store, services);
    ScriptDocument doc;
    engine::Engine e(services, doc);
    InstallLayers(e);
    e.state.interactive = true;
    e.state.runStarted = true;

    QApplication::setWindowIcon(ProgramIcon());
    QtPrompts prompts;
    DocsHelp help(DocsDirectory(), [&prompts](const QString& text) { prompts.warn(text); });
    TScriptWin script(e, doc, help, prompts);
    TScrWinMain main(e, script, help, prompts);
    EnvironmentRunView view(main, script, help, *services.inputBox);
    engine::RunControl control(e, view);
    script.setRunControl(&control);

    main.readSettings(*services.files);
    script.readSettings(*services.files);
    script.updateCursorPosn();
    main.show();
    if (!editFile.isEmpty()) main.openScript(QFileInfo(editFile).absoluteFilePath());
    return QApplication::exec();
}

}  // namespace brenvik::ide
