// @DDEITEM(item): the data the server of the open DDE conversation gives for the item; the empty
// text when none is open or the server refuses or does not answer. okFlag becomes whether a
// conversation is open, before the argument is read.
#include "engine/commands.h"
#include "engine/engine.h"
#include "engine/text_codec.h"
#include "functions/families.h"
#include "platform/dde_client.h"

namespace brenvik::functions {
namespace {

constexpr int kMaxItemName = 31;

}  // namespace

Text FnDdeItem(Engine& e) {
    e.state.okFlag = e.state.ddeLinkOpen;
    const Text item = engine::CutAtNul(ReadArg(e), kMaxItemName);
    std::string data;
    if (e.state.ddeLinkOpen && e.platform.dde &&
        e.platform.dde->request(engine::EncodeUtf8(item.view()), data)) {
        return engine::TextFromUtf8(data);
    }
    return {};
}

}  // namespace brenvik::functions
