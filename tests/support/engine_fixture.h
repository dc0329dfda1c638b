// An engine wired to fakes, for tests: message boxes recorded, events counted, virtual time. It
// starts in the state of a fresh run, as the run loop makes it, so a test that evaluates a
// parameter without running a script sees what the first line of a run would.
#pragma once

#include <string>
#include <string_view>

#include "desktop/install.h"
#include "engine/engine.h"
#include "engine/params.h"
#include "engine/run_loop.h"
#include "engine/text_codec.h"
#include "engine/text_script.h"
#include "functions/install.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_cursor.h"
#include "platform/fake/fake_dde_client.h"
#include "platform/fake/fake_dialog_toolkit.h"
#include "platform/fake/fake_event_pump.h"
#include "platform/fake/fake_file_dialog.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_input_box.h"
#include "platform/fake/fake_key_store.h"
#include "platform/fake/fake_message_box.h"
#include "platform/fake/fake_program_launcher.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_system_info.h"
#include "platform/fake/fake_window_system.h"
#include "platform/fake/virtual_time.h"
#include "platform/icu/icu_collation.h"

namespace brenvik::testing {

struct EngineFixture {
    platform::FakeMessageBox messageBox;
    platform::FakeEventPump events;
    platform::FakeClock clock;
    platform::FakeTimer timer{clock};
    platform::FakeProgramLauncher programs{clock};
    platform::FakeSound sound;
    platform::FakeClipboard clipboard;
    platform::FakeFileSystem files;
    platform::FakeSystemInfo systemInfo;
    platform::FakeInputBox inputBox;
    platform::FakeFileDialog fileDialog;
    platform::FakeWindowSystem windows;
    platform::FakeKeyStore keyStore;
    platform::FakeDdeClient dde;
    platform::IcuCollation collation;
    platform::FakeCursor cursor;
    platform::FakeDialogToolkit dialogs;
    platform::FakeAccessibility accessibility;
    engine::TextScript script;
    engine::Engine engine;

    EngineFixture() : EngineFixture(nullptr) {}

    // An engine that reads its lines from source instead of script; source must outlive the
    // fixture (and need not be made yet: the engine reads no line before a run).
    explicit EngineFixture(const engine::ScriptSource& source) : EngineFixture(&source) {}

  private:
    explicit EngineFixture(const engine::ScriptSource* source)
        : engine(Services(), source != nullptr ? *source : script) {
        functions::Install(engine);
        desktop::Install(engine);
        engine::ResetForFreshStart(engine);
        // A file of the fake file system whose text begins with "PICTURE" is a picture.
        dialogs.readable = [this](const std::string& path) {
            return files.hasFile(path) && files.contents(path).rfind("PICTURE", 0) == 0;
        };
    }

  public:
    engine::Platform Services() {
        engine::Platform p;
        p.messageBox = &messageBox;
        p.events = &events;
        p.clock = &clock;
        p.timer = &timer;
        p.programs = &programs;
        p.processes = &programs;
        p.sound = &sound;
        p.clipboard = &clipboard;
        p.files = &files;
        p.systemInfo = &systemInfo;
        p.inputBox = &inputBox;
        p.fileDialog = &fileDialog;
        p.windows = &windows;
        p.keyStore = &keyStore;
        p.dde = &dde;
        p.collation = &collation;
        p.cursor = &cursor;
        p.dialogs = &dialogs;
        p.accessibility = &accessibility;
        return p;
    }

    // Makes the bytes the script, as from a script file: UTF-8 (without a byte-order mark in
    // front), or Windows-1252 when they are not UTF-8.
    void Load(std::string_view bytes) { script.setText(engine::DecodeFile(bytes)); }

    // Loads the script and runs it, afresh or (fresh false) on from where the last run stopped.
    void Run(std::string_view bytes, bool fresh = true) {
        Load(bytes);
        engine::RunLoop(engine, fresh);
    }

    // Puts a UTF-8 line into the scan state with scanPos on its first character.
    void SetLine(std::string_view utf8) {
        engine.scan.lineText = engine::TextFromUtf8(utf8);
        engine.scan.scanPos = 1;
    }

    // The first parameter of a UTF-8 parameter text, as UTF-8.
    std::string Param(std::string_view utf8) {
        SetLine(utf8);
        return engine::EncodeUtf8(engine::GetParam(engine).view());
    }

    // The line as it stands after the scan's edits, as UTF-8.
    std::string Line() const { return engine::EncodeUtf8(engine.scan.lineText.view()); }

    void SetVar(char32_t name, std::string_view utf8) {
        engine.vars.assign(engine::VarSlot(name), engine::TextFromUtf8(utf8));
    }
    std::string Var(char32_t name) const {
        return engine::EncodeUtf8(engine.vars.get(engine::VarSlot(name)).view());
    }
};

}  // namespace brenvik::testing
