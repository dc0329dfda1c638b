// The environment's timings: W1 run from the editor (the script window's Start, the run control,
// the event pump between lines), and opening a script of 10,000 lines until it is painted.
//
//   brenvik_ide_bench W1_SCRIPT BIG_SCRIPT [RUNS [LARGE_SCRIPT]]
//
// Needs a display (bench/veltra-editor runs it on a private one). The INFO box at the end of W1
// goes to a recording box, so that no run waits for a user.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/run_control.h"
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
    }
    return 0;
}
