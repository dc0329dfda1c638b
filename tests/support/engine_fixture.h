// An engine wired to fakes, for tests: message boxes recorded, events counted, virtual time.
#pragma once

#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "engine/text_script.h"
#include "functions/install.h"
#include "platform/fake/fake_event_pump.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_message_box.h"
#include "platform/fake/virtual_time.h"

namespace brenvik::testing {

struct EngineFixture {
    platform::FakeMessageBox messageBox;
    platform::FakeEventPump events;
    platform::FakeClock clock;
    platform::FakeTimer timer{clock};
    platform::FakeFileSystem files;
    engine::TextScript script;
    engine::Engine engine{Services(), script};

    EngineFixture() {
        functions::Install(engine);
        engine.state.okFlag = true;
    }

    engine::Platform Services() {
        engine::Platform p;
        p.messageBox = &messageBox;
        p.events = &events;
        p.clock = &clock;
        p.timer = &timer;
        p.files = &files;
        return p;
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
