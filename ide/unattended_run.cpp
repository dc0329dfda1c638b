#include "ide/unattended_run.h"

#include <QApplication>

#include "engine/command_line.h"
#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/message_boxes.h"
#include "engine/run_control.h"
#include "engine/script_path.h"
#include "engine/text_codec.h"
#include "engine/text_script.h"
#include "ide/help_viewer.h"
#include "ide/script_name.h"
#include "ide/services.h"
#include "ide/signal_stop.h"
#include "ide/unattended_run_view.h"
#include "platform/file_system.h"
#include "platform/linux/script_file_read.h"
#include "platform/qt/qt_modal_gate.h"
#include "platform/timer.h"

namespace brenvik::ide {
namespace {

using engine::Text;

// The bytes of the script that name stands for; false when there is no such file (why empty) or
// it is refused (why tells: not a regular file, or too large to be a script).
bool LoadScript(engine::Engine& e, const Text& name, std::string& bytes, std::string& why) {
    platform::FileSystem* files = e.platform.files;
    if (files == nullptr) return false;
    const Text resolved = engine::ResolveScriptPath(e, name);
    std::string path;
    platform::FileInfo info;
    if (!engine::ExistingOrHostPath(*files, engine::EncodeUtf8(resolved.view()), path) ||
        !files->stat(path, info))
        return false;
    return platform::ReadScriptFile(path, platform::kScriptSizeLimit, bytes, why);
}

}  // namespace

int RunUnattended(const std::vector<std::string>& args) {
    ServiceStore store;
    engine::Platform services;
    WireServices(store, services);
    engine::TextScript script;
    engine::Engine e(services, script);
    InstallLayers(e);

    const std::string& argument = args.at(0);
    const Text name = ScriptNameFromArgument(engine::TextFromUtf8(argument));
    if (!HasScriptExtension(name)) {
        engine::ShowWarning(e, "Invalid file type: " + argument);
        return kExitUsage;
    }
    std::string bytes;
    std::string why;
    if (!LoadScript(e, name, bytes, why)) {
        // A file that is there but is no script says why.
        engine::ShowWarning(
            e, "Cannot load " + engine::EncodeUtf8(name.view()) + (why.empty() ? "" : ": " + why));
        return kExitNoInput;
    }
    script = engine::TextScript::FromBytes(bytes);
    e.scriptFileName = name;
    e.programCommandLine = engine::TextFromUtf8(engine::JoinCommandLine(args));

    HelpService help;
    UnattendedRunView view(engine::EncodeUtf8(name.view()), &help);
    engine::RunControl control(e, view);

    // SIGTERM and SIGINT are Stop. Before the first tick there is no run to stop: the program
    // just ends, as stopped.
    bool stoppedBeforeStart = false;
    SignalStop stop([&](int) {
        platform::ModalGate::closeAllAndRefuse();
        if (!e.state.runStarted) {
            stoppedBeforeStart = true;
            e.platform.timer->disable();
            view.endProgram();
            return;
        }
        control.stop();
    });

    control.startUnattended(engine::kUnattendedStartMs);
    QApplication::exec();
    // The run's outcome is the program's: the error code of a failed run, 254 after a stop.
    if (stoppedBeforeStart) return engine::kStoppedByUser;
    return e.state.errorCode;
}

}  // namespace brenvik::ide
