// The environment's timings: W1 run from the editor (the script window's Start, the run control,
// the event pump between lines), and opening a script of 10,000 lines until it is painted.
//
//   brenvik_ide_bench W1_SCRIPT BIG_SCRIPT [RUNS [LARGE_SCRIPT]]
//
// Needs a display (bench/veltra-editor runs it on a private one). The INFO box at the end of W1
// goes to a recording box, so that no run waits for a user.
#include <sys/stat.h>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/run_control.h"
#include "ide/debug_views.h"
#include "ide/environment_run_view.h"
#include "ide/help.h"
#include "ide/main_window.h"
#include "ide/prompts.h"
#include "ide/script_document.h"
#include "ide/script_window.h"
#include "ide/services.h"
#include "platform/fake/fake_message_box.h"

namespace {

using Clock = std::chrono::steady_clock;

struct NoHelp final : brenvik::ide::Help {
    void jump(const QString&) override {}
    void search(const QString&) override {}
    void helpOnHelp() override {}
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A figure of the process's memory from /proc/self/status ("VmRSS", "VmHWM"), in MiB.
double MemoryMiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    double kib = -1;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kib = std::atof(line + n + 1);
    }
    std::fclose(f);
    return kib / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace brenvik;
    if (argc < 3) {
        std::fputs("usage: brenvik_ide_bench W1_SCRIPT BIG_SCRIPT [RUNS]\n", stderr);
        return 64;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    ide::ServiceStore store;
    engine::Platform services;
    ide::WireServices(store, services);
    platform::FakeMessageBox boxes;
    services.messageBox = &boxes;
    ide::ScriptDocument doc;
    engine::Engine e(services, doc);
    ide::InstallLayers(e);
    ide::QtPrompts prompts;
    NoHelp help;
    ide::ScriptWindow script(e, doc, help, prompts);
    ide::MainWindow main(e, script, help, prompts);
    main.setWritesSettings(false);
    ide::EnvironmentRunView view(main, script, help, *services.inputBox);
    engine::RunControl control(e, view);
    control.startInteractive();
    script.setRunControl(&control);
    // The gutter and the highlighting, as veltra has them.
    ide::DebugViews debug(e, control, main, script, view, prompts);
    main.show();

    if (!main.openScript(QString::fromLocal8Bit(argv[1]))) return 66;
    QApplication::processEvents();
    double best = -1;
    for (int r = 0; r < runs; ++r) {
        boxes.shown.clear();
        const auto t0 = Clock::now();
        script.startItemClick();
        const double ms = Ms(Clock::now() - t0);
        // W1 ends with one INFO of its count.
        if (boxes.shown.size() != 1 ||
            boxes.shown[0].text.find_first_not_of("0123456789") != std::string::npos) {
            std::fputs("brenvik_ide_bench: W1 did not end with its count\n", stderr);
            return 1;
        }
        std::printf("W1 from the editor, run %d: %.1f ms\n", r + 1, ms);
        if (best < 0 || ms < best) best = ms;
    }
    std::printf("W1 from the editor, best of %d: %.1f ms\n", runs, best);

    best = -1;
    for (int r = 0; r < runs; ++r) {
        doc.setText(QString());
        QApplication::processEvents();
        const auto t0 = Clock::now();
        if (!main.openScript(QString::fromLocal8Bit(argv[2]))) return 66;
        script.repaint();
        QApplication::processEvents();
        const double ms = Ms(Clock::now() - t0);
        if (best < 0 || ms < best) best = ms;
    }
    std::printf("opening %d lines, best of %d: %.1f ms\n", doc.editorLineCount(), runs, best);

    // A large script (the fourth argument): the whole load, and the longest time the event loop
    // went without a turn while the script came in.
    if (argc > 4) {
        doc.setText(QString());
        QApplication::processEvents();
        const double before = MemoryMiB("VmRSS");
        double longest = 0;
        auto last = Clock::now();
        QTimer turn;
        QObject::connect(&turn, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            longest = std::max(longest, Ms(now - last));
            last = now;
        });
        turn.start(0);
        const auto t0 = Clock::now();
        last = t0;
        if (!main.openScript(QString::fromLocal8Bit(argv[4]))) return 66;
        longest = std::max(longest, Ms(Clock::now() - t0));
        while (script.loading())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        turn.stop();
        std::printf("opening %d lines in parts: %.1f ms, the longest turn %.1f ms\n",
                    doc.editorLineCount(), Ms(Clock::now() - t0), longest);
        // What the editor holds for the file, once it is in and shown, and once a run has read
        // its lines (the document's snapshot for the interpreter).
        struct stat st {};
        const double fileMiB =
            ::stat(argv[4], &st) == 0 ? static_cast<double>(st.st_size) / (1024 * 1024) : 0;
        script.repaint();
        QApplication::processEvents();
        const double shown = MemoryMiB("VmRSS") - before;
        std::printf("memory for a %.1f MiB file: %.0f MiB shown (%.1f times), peak %.0f MiB\n",
                    fileMiB, shown, shown / fileMiB, MemoryMiB("VmHWM"));
        (void)doc.lineCount();
        const double read = MemoryMiB("VmRSS") - before;
        std::printf("memory with the lines read for a run: %.0f MiB (%.1f times)\n", read,
                    read / fileMiB);
    }
    return 0;
}
