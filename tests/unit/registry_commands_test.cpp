// REGISTRY, @REGREAD and @REGKEYS run through the run loop against the fake key store: the root
// names, the errors and the okFlag of each call, and the cuts of the texts handed to the store.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/error_codes.h"
#include "engine/run_loop.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/expect.h"

namespace brenvik::engine {
namespace {

using platform::kClassesRoot;
using platform::kCurrentUser;
using platform::kLocalMachine;
using platform::kUsers;
using testing::EngineFixture;

// A store with .txt under the classes root and Software\Brenvik\{a,b} under the current user.
void Populate(platform::FakeKeyStore& store) {
    store.writeValue(kClassesRoot, ".txt", "Text document");
    store.writeValue(kClassesRoot, ".txt\\shell\\open", "edit %1");
    store.writeValue(kCurrentUser, "Software\\Brenvik\\b", "2");
    store.writeValue(kCurrentUser, "Software\\Brenvik\\a", "1");
    store.writeValue(kUsers, "Only", "users");
    store.writeValue(kLocalMachine, "Only", "machine");
}

struct Case {
    std::string script;
    std::map<char32_t, std::string> vars;  // what %X holds afterwards
    int error = 0;
    int line = 0;  // 1-based line of the error
};

void RunCases(const std::vector<Case>& cases, bool broken = false) {
    for (const Case& c : cases) {
        EngineFixture f;
        Populate(f.keyStore);
        f.keyStore.broken = broken;
        testing::ExpectRun(f, c.script, c.error, c.line, c.vars);
    }
}

TEST(RegistryFunctions, RootNamesSubKeysAndErrors) {
    RunCases({
        {"%A = @REGREAD(root,.txt)\n%B = @OK()\n", {{'A', "Text document"}, {'B', "1"}}},
        {"%A = @REGREAD(r, .TXT)\n", {{'A', "Text document"}}},
        {"%A = @REGREAD(CUR,Software\\Brenvik\\a)\n", {{'A', "1"}}},
        {"%A = @REGREAD(us,Only)\n%B = @REGREAD(LOC,Only)\n", {{'A', "users"}, {'B', "machine"}}},
        // A name that runs on into the next root's letters selects the earlier one.
        {"%A = @REGREAD(USERSLOCAL,Only)\n", {{'A', "users"}}},
        // A key without a value of its own reads as the empty text.
        {"%A = @REGREAD(ROOT,.txt\\shell)\n%B = @OK()\n", {{'A', ""}, {'B', "1"}}},
        {"%A = @REGREAD(ROOT,.none)\n%B = @OK()\n", {{'A', ""}, {'B', ""}}},
        {"%A = @REGKEYS(CUR,Software\\Brenvik)\n%B = @OK()\n", {{'A', "a;b;"}, {'B', "1"}}},
        {"%A = @REGKEYS(ROOT,.txt\\shell\\open)\n%B = @OK()\n", {{'A', ""}, {'B', "1"}}},
        {"%A = @REGKEYS(root,NoSuchKey)\n%B = @OK()\n", {{'A', ""}, {'B', ""}}},
        {"%A = @REG(root,.txt)\n", {{'A', "shell;"}}},  // @REG is @REGKEYS
        {"%A = @REGREAD(HKCR,.txt)\n", {}, kInvalidCommandParameter, 1},
        {"%A = @REGKEYS(U,x)\n", {}, kInvalidCommandParameter, 1},
        {"%A = @REGREAD(HKEY_CURRENT_USER,x)\n", {}, kInvalidCommandParameter, 1},
        {"%A = @REGREAD(,x)\n", {}, kInvalidCommandParameter, 1},
        {"%A = @REGREAD(root,)\n", {}, kMissingFunctionArguments, 1},
        {"%A = @REGKEYS(CUR,)\n", {}, kMissingFunctionArguments, 1},
        // The root is checked first.
        {"%A = @REGKEYS(nope,)\n", {}, kInvalidCommandParameter, 1},
        // The whole call is replaced, its arguments too.
        {"%A = <@REGREAD(ROOT,.none)>\n", {{'A', "<>"}}},
    });
}

TEST(RegistryCommand, WriteAndDelete) {
    const std::string longName(140, 'k');
    RunCases({
        {"REGISTRY WRITE, ROOT, .abc, anything, Some text\n%A = @OK()\n%B = @REGREAD(ROOT,.abc)\n",
         {{'A', "1"}, {'B', "Some text"}}},
        {"REGISTRY W, L, Soft\\Deep\\Key, , v\n%A = @REGKEYS(LOCAL,Soft)\n%B = "
         "@REGREAD(LOCAL,Soft\\Deep\\Key)\n",
         {{'A', "Deep;"}, {'B', "v"}}},
        {"REGISTRY WRITE, CUR, Software\\Brenvik\\a, , \n%A = @REGREAD(CUR,Software\\Brenvik\\a)\n"
         "%B = @OK()\n",
         {{'A', ""}, {'B', "1"}}},
        // A character 0 ends the value, as in the store's zero-terminated buffer.
        {"REGISTRY WRITE, CUR, z, , a@CHR(0)b\n%A = @REGREAD(CUR,z)\n", {{'A', "a"}}},
        // The root parameter is cut to 7 characters: LOCALMACHINE is no root.
        {"REGISTRY WRITE, LOCALMACHINE, k, , v\n%A = @OK()\n", {{'A', ""}}},
        // The sub-key is cut to 127 characters, in the command and in the functions alike.
        {"REGISTRY WRITE, CUR, " + longName + ", , v\n%A = @REGREAD(CUR," +
             longName.substr(0, 127) + ")\n%B = @REGREAD(CUR," + longName + ")\n",
         {{'A', "v"}, {'B', "v"}}},
        {"REGISTRY DELETE, CUR, Software\n%A = @OK()\n%B = @REGKEYS(CUR,Software)\n%C = @OK()\n",
         {{'A', "1"}, {'B', ""}, {'C', ""}}},
        {"REGISTRY D, CUR, NoSuchKey\n%A = @OK()\n", {{'A', ""}}},
        // A root name outside the table is a store call that fails, not an error.
        {"REGISTRY DELETE, HKCU, Software\n%A = @OK()\n%B = @REGKEYS(CUR,Software)\n",
         {{'A', ""}, {'B', "Brenvik;"}}},
        {"REGISTRY WRITE, HKCU, x, , v\n%A = @OK()\n", {{'A', ""}}},
        {"REGISTRY DELETE, CUR,\n", {}, kNullSubkey, 1},
        {"REGISTRY DELETE, nope,\n", {}, kNullSubkey, 1},
        {"REGISTRY CLOSE, CUR, x\n", {}, kInvalidCommandParameter, 1},
        {"REGISTRY\n", {}, kMissingParameter, 1},
        {"REGISTRY , CUR, x\n", {}, kMissingParameter, 1},
        // The fourth parameter is evaluated although its value is not used.
        {"REGISTRY WRITE, CUR, k, @XYZ(), v\n", {}, kInvalidFunction, 1},
        // A sub-key that a failing call emptied is error 16, over the call's error.
        {"REGISTRY DELETE, CUR, @SYSINFO(S)\n", {}, kNullSubkey, 1},
    });
}

// WRITE and DELETE act on the texts their parameters gave, also when a call in them failed; the
// call's error stands and ends the run.
TEST(RegistryCommand, AParameterErrorLeavesTheTextItGaveInTheStore) {
    {
        EngineFixture f;
        f.Run("REGISTRY WRITE, CUR, k@SYSINFO(S), , v\n");
        EXPECT_EQ(f.engine.state.errorCode, kInvalidFunctionArgument);
        std::string value;
        EXPECT_TRUE(f.keyStore.readValue(kCurrentUser, "k", value));
        EXPECT_EQ(value, "v");
    }
    {
        EngineFixture f;
        f.Run("REGISTRY WRITE, CUR, k, , v@SYSINFO(S)\n");
        EXPECT_EQ(f.engine.state.errorCode, kInvalidFunctionArgument);
        std::string value;
        EXPECT_TRUE(f.keyStore.readValue(kCurrentUser, "k", value));
        EXPECT_EQ(value, "v");
    }
    {
        EngineFixture f;
        Populate(f.keyStore);
        f.Run("REGISTRY DELETE, CUR, Software\\Brenvik\\a@SYSINFO(S)\n");
        EXPECT_EQ(f.engine.state.errorCode, kInvalidFunctionArgument);
        std::string value;
        EXPECT_FALSE(f.keyStore.readValue(kCurrentUser, "Software\\Brenvik\\a", value));
    }
}

// Thirty names of eight characters make 270 characters with their ";": the list stops at 255, in
// the middle of the 29th name. A call that stands alone in its parameter shows the whole result;
// after "%A = " the line itself is cut at 255, which leaves the variable 250 of them.
TEST(RegistryFunctions, KeysAreCutTo255CharactersInAll) {
    EngineFixture f;
    std::string script;
    for (int i = 0; i < 30; ++i) {
        script += "REGISTRY WRITE, CUR, Many\\Name" +
                  std::string(1, static_cast<char>('A' + i / 10)) + std::to_string(i % 10) +
                  "xx, , v\n";
    }
    f.Run(script + "%A = @REGKEYS(CUR,Many)\n");
    ASSERT_EQ(f.engine.state.errorCode, 0);
    const std::string assigned = f.Var(U'A');
    EXPECT_EQ(assigned.size(), 250u);
    EXPECT_EQ(assigned.substr(assigned.size() - 16), "NameC6xx;NameC7x");

    const std::string keys = f.Param("@REGKEYS(CUR,Many)");
    EXPECT_EQ(keys.size(), 255u);
    EXPECT_EQ(keys.substr(0, 20), "NameA0xx;NameA1xx;Na");
    EXPECT_EQ(keys.substr(keys.size() - 12), "NameC7xx;Nam");
}

TEST(RegistryCommand, ADamagedOrMissingStoreFailsThroughOkFlagAlone) {
    const std::vector<Case> cases = {
        {"REGISTRY WRITE, CUR, a, , b\n%A = @OK()\n%B = @REGREAD(CUR,a)\n%C = @OK()\n"
         "%D = @REGKEYS(ROOT,.txt)\n%E = @OK()\nREGISTRY DELETE, ROOT, .txt\n%F = @OK()\n",
         {{'A', ""}, {'B', ""}, {'C', ""}, {'D', ""}, {'E', ""}, {'F', ""}}},
    };
    RunCases(cases, true);
    for (const Case& c : cases) {
        EngineFixture f;
        f.engine.platform.keyStore = nullptr;
        f.Run(c.script);
        EXPECT_EQ(f.engine.state.errorCode, 0);
        for (const auto& [name, value] : c.vars)
            EXPECT_EQ(f.Var(name), value);
    }
}

}  // namespace
}  // namespace brenvik::engine
