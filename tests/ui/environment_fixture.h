// The environment's windows over an engine wired to fakes: the script document, the script
// window, the main window, their run view and the run control, with the user's answers to the
// environment's questions queued in FakePrompts and the help's topics recorded in FakeHelp.
#pragma once

#include <QLabel>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>

#include "engine/run_control.h"
#include "ide/environment_run_view.h"
#include "ide/error_dialog.h"
#include "ide/help.h"
#include "ide/main_window.h"
#include "ide/prompts.h"
#include "ide/script_document.h"
#include "ide/script_window.h"
#include "platform/fake/answers.h"
#include "tests/support/engine_fixture.h"
#include "tests/ui/modal.h"

namespace brenvik::uitest {

class FakePrompts final : public ide::Prompts {
  public:
    // Answers of the file dialogs, oldest first: a name for OK, nothing for Cancel (also when
    // the queue is empty).
    std::deque<std::optional<QString>> fileNames;
    std::deque<bool> yesNo;                  // Yes when empty
    std::deque<Answer> yesNoCancel;          // Yes when empty
    std::deque<std::optional<int>> numbers;  // Cancel when empty
    std::optional<QFont> font;
    QStringList questions;
    QStringList warnings;
    QStringList fileDialogs;  // "open NAME" or "save NAME": the name each dialog started at

    bool openFileName(QString& name) override { return answer(QStringLiteral("open "), name); }
    bool saveFileName(QString& name) override { return answer(QStringLiteral("save "), name); }
    bool askYesNo(const QString& text) override {
        questions << text;
        return platform::TakeAnswer(yesNo, true);
    }
    Answer askYesNoCancel(const QString& text) override {
        questions << text;
        return platform::TakeAnswer(yesNoCancel, Answer::kYes);
    }
    bool askNumber(const QString& caption, const QString&, int min, int max, int& value) override {
        questions << caption + QStringLiteral(" %1..%2").arg(min).arg(max);
        const std::optional<int> a = platform::TakeAnswer(numbers, {});
        if (!a) return false;
        value = *a;
        return true;
    }
    void warn(const QString& text) override { warnings << text; }
    bool chooseFont(QFont& f) override {
        if (!font) return false;
        f = *font;
        return true;
    }

  private:
    bool answer(const QString& kind, QString& name) {
        fileDialogs << kind + name;
        if (fileNames.empty()) return false;
        const bool ok = fileNames.front().has_value();
        if (ok) name = fileNames.front().value();
        fileNames.pop_front();
        return ok;
    }
};

class FakeHelp final : public ide::Help {
  public:
    QStringList calls;  // "jump TOPIC", "search KEY", "help on help"
    void jump(const QString& topic) override { calls << QStringLiteral("jump ") + topic; }
    void search(const QString& key) override { calls << QStringLiteral("search ") + key; }
    void helpOnHelp() override { calls << QStringLiteral("help on help"); }
};

// The document comes first, so that the engine can be made to read it.
struct ScriptDocumentHolder {
    ide::ScriptDocument doc;
};

struct EnvironmentFixture : ScriptDocumentHolder, testing::EngineFixture {
    FakePrompts prompts;
    FakeHelp help;
    ide::ScriptWindow script{engine, doc, help, prompts};
    ide::MainWindow main{engine, script, help, prompts};
    ide::EnvironmentRunView view{main, script, help, inputBox};
    engine::RunControl control{engine, view};

    EnvironmentFixture() : EngineFixture(doc) {
        control.startInteractive();
        engine.state.breakLine = -1;
        script.setRunControl(&control);
        main.setWritesSettings(false);
    }

    // The messages of the script's INFO boxes, in order.
    QStringList shown() const {
        QStringList out;
        for (const auto& s : messageBox.shown)
            out << QString::fromStdString(s.text);
        return out;
    }
};

// Closes the next error dialog and keeps its three values (line number, command, message).
inline std::shared_ptr<QStringList> CloseNextErrorDialog() {
    auto report = std::make_shared<QStringList>();
    OnModal<ide::ErrorDialog>([report](ide::ErrorDialog* d) {
        for (const char* name : {"tcLineNo", "tcCommand", "tcErrMsg"})
            *report << d->findChild<QLabel*>(QLatin1String(name))->text();
        d->accept();
    });
    return report;
}

}  // namespace brenvik::uitest
