// DDE and @DDEITEM run through the run loop against the fake DDE client: the outcome of each
// operation in okFlag, what reaches the client, the errors, and the bus names of services.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "platform/dbus/dde_bus_name.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"

namespace brenvik::engine {
namespace {

using testing::EngineFixture;

void AddServer(EngineFixture& f, bool answers = true) {
    platform::FakeDdeClient::Server s;
    s.topics = {"Orders", "System"};
    s.items = {{"Customer", "Ann"}};
    s.answers = answers;
    f.dde.servers["Srv"] = s;
}

struct Case {
    std::string script;
    std::map<char32_t, std::string> vars;
    std::vector<std::string> calls;  // what reached the client, in order
    int error = 0;
    int line = 0;
    bool ok = false;  // okFlag after an error
};

void RunCases(const std::vector<Case>& cases, bool answers = true) {
    for (const Case& c : cases) {
        EngineFixture f;
        AddServer(f, answers);
        testing::ExpectRun(f, c.script, c.error, c.line, c.vars);
        if (c.error != 0) {
            EXPECT_EQ(f.engine.state.okFlag, c.ok) << c.script;
        }
        EXPECT_EQ(f.dde.calls, c.calls) << c.script;
    }
}

TEST(DdeCommand, WithoutAConversation) {
    RunCases({
        {"DDE POKE, Item, data\n%A = @OK()\n", {{'A', ""}}, {}},
        {"DDE EXECUTE, [Go]\n%A = @OK()\n", {{'A', ""}}, {}},
        {"DDE TERMINATE\n%A = @OK()\n", {{'A', "1"}}, {}},
        // TERMINATE sets okFlag true, whatever it was before.
        {"%Z = @CHR(x)\n%A = @OK()\nDDE TERMINATE\n%B = @OK()\n", {{'A', ""}, {'B', "1"}}, {}},
        {"%A = @DDEITEM(Topics)\n%B = @OK()\n", {{'A', ""}, {'B', ""}}, {}},
        // The whole call is replaced, its argument too.
        {"%A = x@DDEITEM(Topics)y\n", {{'A', "xy"}}, {}},
        {"DDE LINK, Nobody, Orders\n%A = @OK()\nDDE EXECUTE, cmd\n%B = @OK()\n",
         {{'A', ""}, {'B', ""}},
         {"connect Nobody Orders"}},
        {"DDE LINK, Srv, Unknown\n%A = @OK()\n", {{'A', ""}}, {"connect Srv Unknown"}},
    });
}

TEST(DdeCommand, AConversation) {
    const std::string x40(40, 'x');
    const std::string i40(40, 'i');
    RunCases({
        {"DDE LINK, Srv, Orders\n%A = @OK()\n%B = @DDEITEM(Customer)\n%C = @OK()\n"
         "DDE POKE, Customer, Bob Smith\n%D = @OK()\n%E = @DDEITEM(Customer)\n"
         "%F = @DDEITEM(NoSuchItem)\n%G = @OK()\nDDE EXECUTE, [Go(1)]\n%H = @OK()\n"
         "DDE TERMINATE\n%I = @OK()\nDDE P, Customer, late\n%J = @OK()\n",
         {{'A', "1"},
          {'B', "Ann"},
          {'C', "1"},
          {'D', "1"},
          {'E', "Bob Smith"},
          {'F', ""},
          {'G', "1"},
          {'H', "1"},
          {'I', "1"},
          {'J', ""}},
         {"connect Srv Orders", "request Customer", "poke Customer Bob Smith", "request Customer",
          "request NoSuchItem", "execute [Go(1)]", "disconnect"}},
        // Abbreviations: L, P, E, T.
        {"DDE L, Srv, Orders\nDDE P, a, b\nDDE E, c\nDDE T\n%A = @OK()\n",
         {{'A', "1"}},
         {"connect Srv Orders", "poke a b", "execute c", "disconnect"}},
        // A second LINK ends the first conversation before it opens the next.
        {"DDE LINK, Srv, Orders\nDDE LINK, Srv, System\n%A = @OK()\n",
         {{'A', "1"}},
         {"connect Srv Orders", "disconnect", "connect Srv System"}},
        // Names are cut to 31 characters; a character 0 ends a text.
        {"DDE LINK, Srv" + x40 + ", Orders\nDDE LINK, Srv, Orders\nDDE POKE, " + i40 +
             ", a@CHR(0)b\n",
         {},
         {"connect Srv" + x40.substr(0, 28) + " Orders", "connect Srv Orders",
          "poke " + i40.substr(0, 31) + " a"}},
        // @DDEITEM's okFlag is set before its argument runs.
        {"DDE LINK, Srv, Orders\n%A = @DDEITEM(@CHR(x))\n%B = @OK()\n",
         {{'A', ""}, {'B', ""}},
         {"connect Srv Orders", "request \x01"}},
    });
}

TEST(DdeCommand, AServerThatDoesNotAnswer) {
    RunCases(
        {
            {"DDE LINK, Srv, Orders\nDDE POKE, Customer, Bob\n%A = @OK()\n"
             "%B = @DDEITEM(Customer)\n%C = @OK()\n",
             {{'A', ""}, {'B', ""}, {'C', "1"}},
             {"connect Srv Orders", "poke Customer Bob", "request Customer"}},
        },
        false);
}

TEST(DdeCommand, Errors) {
    RunCases({
        {"DDE K\n", {}, {}, kInvalidCommandParameter, 1},
        {"DDE CLOSE\n", {}, {}, kInvalidCommandParameter, 1},
        {"DDE\n", {}, {}, kMissingParameter, 1},
        {"DDE LINK, Srv\n", {}, {}, kMissingParameter, 1},
        {"DDE LINK, , Orders\n", {}, {}, kMissingParameter, 1},
        {"DDE LINK, Srv, Orders\nDDE POKE, , data\n",
         {},
         {"connect Srv Orders"},
         kMissingParameter,
         2},
        // A name that a failing call emptied is error 2, over the call's error; a name it left
        // is used, and the call's error stands.
        {"DDE LINK, Srv, @SYSINFO(S)\n", {}, {}, kMissingParameter, 1},
        {"DDE LINK, @SYSINFO(S), Orders\n", {}, {}, kMissingParameter, 1},
        {"DDE LINK, Srv, Orders\nDDE POKE, @SYSINFO(S), data\n",
         {},
         {"connect Srv Orders"},
         kMissingParameter,
         2},
        {"DDE LINK, Srv, Orders@SYSINFO(S)\n",
         {},
         {"connect Srv Orders"},
         kInvalidFunctionArgument,
         1},
        {"DDE LINK, Srv, Orders\nDDE POKE, Customer, Bob@SYSINFO(S)\n",
         {},
         {"connect Srv Orders", "poke Customer Bob"},
         kInvalidFunctionArgument,
         2},
        {"DDE LINK, Srv, Orders\nDDE EXECUTE, [Go]@SYSINFO(S)\n",
         {},
         {"connect Srv Orders", "execute [Go]"},
         kInvalidFunctionArgument,
         2},
    });
}

TEST(DdeCommand, AFreshStartForgetsTheLinkWithoutClosingIt) {
    EngineFixture f;
    AddServer(f);
    f.Run("DDE LINK, Srv, Orders\n");
    ASSERT_TRUE(f.dde.open());
    f.Run("DDE POKE, a, b\n%A = @OK()\n%B = @DDEITEM(Customer)\nDDE TERMINATE\n");
    EXPECT_EQ(f.Var(U'A'), "");
    EXPECT_EQ(f.Var(U'B'), "");
    EXPECT_TRUE(f.dde.open());  // TERMINATE without a link sends nothing
    f.Run("DDE LINK, Srv, System\n");
    const std::vector<std::string> calls = {"connect Srv Orders", "disconnect",
                                            "connect Srv System"};
    EXPECT_EQ(f.dde.calls, calls);
}

TEST(DdeCommand, AHostWithoutDdeFailsThroughOkFlag) {
    EngineFixture f;
    f.engine.platform.dde = nullptr;
    f.Run(
        "DDE LINK, Srv, Orders\n%A = @OK()\nDDE POKE, a, b\n%B = @OK()\n"
        "%C = @DDEITEM(a)\n%D = @OK()\nDDE TERMINATE\n%E = @OK()\n");
    EXPECT_EQ(f.engine.state.errorCode, 0);
    EXPECT_EQ(f.Var(U'A'), "");
    EXPECT_EQ(f.Var(U'B'), "");
    EXPECT_EQ(f.Var(U'D'), "");
    EXPECT_EQ(f.Var(U'E'), "1");
}

TEST(DdeBusName, ServicesBecomeBusNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"org.example.App", "org.example.App"},
        {"with-dash.ok_1", "with-dash.ok_1"},
        {"Excel", "org.brenvik.dde.Excel"},
        {"my app", "org.brenvik.dde.my_app"},
        {"brenvik-dde-server", "org.brenvik.dde.brenvik_dde_server"},
        {"a..b", "org.brenvik.dde.a__b"},
        {".leading", "org.brenvik.dde._leading"},
        {"trailing.", "org.brenvik.dde.trailing_"},
        {"x.1y", "org.brenvik.dde.x_1y"},  // an element may not begin with a digit
        {"1st", "org.brenvik.dde._1st"},
        {":1.42", "org.brenvik.dde._1_42"},  // a unique name is no service
        {"a.b:c", "org.brenvik.dde.a_b_c"},
        {"Täst€", "org.brenvik.dde.T_st_"},  // one "_" per character, not per byte
    };
    for (const auto& [service, name] : cases) {
        EXPECT_EQ(platform::DdeBusName(service), name) << service;
        EXPECT_TRUE(platform::IsWellKnownBusName(name)) << name;
    }
    EXPECT_FALSE(platform::IsWellKnownBusName("single"));
    EXPECT_FALSE(platform::IsWellKnownBusName("a." + std::string(254, 'b')));
}

}  // namespace
}  // namespace brenvik::engine
