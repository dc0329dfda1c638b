// DDE LINK, service, topic; DDE POKE, item, data; DDE EXECUTE, command; DDE TERMINATE: the
// script's one DDE conversation. Each acts on the texts its parameters gave, also when a call in
// them raised an error; an empty service, topic or item is error 2 (over such an error). The
// command's outcome becomes okFlag: false after every error and whenever no conversation is open
// for POKE and EXECUTE.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/error_codes.h"
#include "engine/keyword.h"
#include "engine/params.h"
#include "engine/text_codec.h"
#include "platform/dde_client.h"

namespace brenvik::engine {
namespace {

// Service, topic and item names are at most this long; data and commands are whole texts.
constexpr int kMaxDdeName = 31;

constexpr Keywords kOperations{"LINKPOKEXECUTERMINATE"};

Text NameParam(Engine& e) {
    return CutAtNul(GetParam(e), kMaxDdeName);
}
Text DataParam(Engine& e) {
    return CutAtNul(GetParam(e), kMaxText);
}

bool Link(Engine& e) {
    const Text service = NameParam(e);
    const Text topic = NameParam(e);
    if (!RequireParam(e, service.view()) || !RequireParam(e, topic.view())) return false;
    platform::DdeClient* dde = e.platform.dde;
    e.state.ddeLinkOpen = dde && dde->connect(EncodeUtf8(service.view()), EncodeUtf8(topic.view()));
    return e.state.ddeLinkOpen;
}

bool Poke(Engine& e) {
    const Text item = NameParam(e);
    const Text data = DataParam(e);
    if (!RequireParam(e, item.view())) return false;
    return e.state.ddeLinkOpen && e.platform.dde &&
           e.platform.dde->poke(EncodeUtf8(item.view()), EncodeUtf8(data.view()));
}

bool Execute(Engine& e) {
    const Text command = DataParam(e);
    return e.state.ddeLinkOpen && e.platform.dde &&
           e.platform.dde->execute(EncodeUtf8(command.view()));
}

bool Terminate(Engine& e) {
    if (e.state.ddeLinkOpen && e.platform.dde) e.platform.dde->disconnect();
    e.state.ddeLinkOpen = false;
    return true;
}

}  // namespace

void CmdDde(Engine& e) {
    const Text operation = GetParam(e);
    bool outcome = false;
    switch (KeywordPos(e, operation.view(), kOperations)) {
        case -1:
            break;  // error 2 is set
        case kOperations.at("LINK"):
            outcome = Link(e);
            break;
        case kOperations.at("POKE"):
            outcome = Poke(e);
            break;
        case kOperations.at("EXECUTE"):
            outcome = Execute(e);
            break;
        case kOperations.at("TERMINATE"):
            outcome = Terminate(e);
            break;
        default:
            e.state.failUnlessFailed(kInvalidCommandParameter);
            break;
    }
    e.state.okFlag = outcome && e.state.errorCode == kNoError;
}

}  // namespace brenvik::engine
