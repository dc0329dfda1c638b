// The key store: the same behaviour from the SQLite store and the fake that the script tests use,
// and what only the SQLite store has (its file, damage, locks).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/profile.h"
#include "engine/run_loop.h"
#include "platform/fake/fake_key_store.h"
#include "platform/key_store.h"
#include "platform/linux/posix_file_system.h"
#include "platform/sqlite/sqlite_key_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scoped_env.h"

namespace brenvik::platform {
namespace {

namespace fs = std::filesystem;

using testing::TempDir;

struct Store {
    std::string name;
    std::function<std::unique_ptr<KeyStore>(const std::string& dir)> make;
};

void PrintTo(const Store& s, std::ostream* os) {
    *os << s.name;
}

class KeyStoreContract : public ::testing::TestWithParam<Store> {
  protected:
    void SetUp() override { store = GetParam().make(dir.path() + "/settings"); }
    TempDir dir;
    std::unique_ptr<KeyStore> store;

    std::string Read(KeyRoot root, std::string_view path) {
        std::string v;
        return store->readValue(root, path, v) ? v : "(missing)";
    }
    std::string Keys(KeyRoot root, std::string_view path) {
        std::vector<std::string> names;
        if (!store->subKeys(root, path, names)) return "(missing)";
        std::string s;
        for (const std::string& n : names)
            s += n + ";";
        return s;
    }
};

TEST_P(KeyStoreContract, WriteMakesTheKeyWithItsParents) {
    EXPECT_EQ(Read(kCurrentUser, "Software\\Brenvik\\Last"), "(missing)");
    ASSERT_TRUE(store->writeValue(kCurrentUser, "Software\\Brenvik\\Last", "Täglich 42"));
    EXPECT_EQ(Read(kCurrentUser, "Software\\Brenvik\\Last"), "Täglich 42");
    EXPECT_EQ(Read(kCurrentUser, "Software\\Brenvik"), "");  // made, without a value
    EXPECT_EQ(Read(kCurrentUser, "Software"), "");
    EXPECT_EQ(Keys(kCurrentUser, ""), "Software;");
    // The roots are separate trees.
    EXPECT_EQ(Read(kLocalMachine, "Software\\Brenvik\\Last"), "(missing)");
    EXPECT_EQ(Keys(kClassesRoot, ""), "");
    // A second write replaces the value and nothing else.
    ASSERT_TRUE(store->writeValue(kCurrentUser, "Software\\Brenvik\\Last", ""));
    EXPECT_EQ(Read(kCurrentUser, "Software\\Brenvik\\Last"), "");
    EXPECT_EQ(Keys(kCurrentUser, "Software\\Brenvik"), "Last;");
    // The empty path is the root's own value.
    ASSERT_TRUE(store->writeValue(kUsers, "", "root value"));
    EXPECT_EQ(Read(kUsers, ""), "root value");
}

TEST_P(KeyStoreContract, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(store->writeValue(kClassesRoot, ".TXT\\Shell", "open"));
    ASSERT_TRUE(store->writeValue(kClassesRoot, ".txt\\shell", "edit"));
    EXPECT_EQ(Read(kClassesRoot, ".Txt\\SHELL"), "edit");
    EXPECT_EQ(Keys(kClassesRoot, ""), ".TXT;");
    EXPECT_EQ(Keys(kClassesRoot, ".txt"), "Shell;");
    // Only A..Z fold: "Ä" and "ä" are two names.
    ASSERT_TRUE(store->writeValue(kClassesRoot, "Ä", "1"));
    ASSERT_TRUE(store->writeValue(kClassesRoot, "ä", "2"));
    EXPECT_EQ(Read(kClassesRoot, "Ä"), "1");
    EXPECT_EQ(Read(kClassesRoot, "ä"), "2");
}

TEST_P(KeyStoreContract, SubKeysComeInNameOrder) {
    for (const char* name : {"b", "A", "c", "_x", "a1", "B2", "10", "9"}) {
        ASSERT_TRUE(store->writeValue(kCurrentUser, std::string("List\\") + name, name));
    }
    ASSERT_TRUE(store->writeValue(kCurrentUser, "List\\b\\deeper", "not listed"));
    // Letters compare as their lower case, so "_" (code 95) comes before every one of them.
    EXPECT_EQ(Keys(kCurrentUser, "List"), "10;9;_x;A;a1;b;B2;c;");
    EXPECT_EQ(Keys(kCurrentUser, "List\\c"), "");
    EXPECT_EQ(Keys(kCurrentUser, "NoSuchKey"), "(missing)");
}

TEST_P(KeyStoreContract, DeleteTakesTheSubKeysAlong) {
    ASSERT_TRUE(store->writeValue(kCurrentUser, "Top\\Mid\\Leaf", "1"));
    ASSERT_TRUE(store->writeValue(kCurrentUser, "Top\\Mid\\Other\\Deep", "2"));
    ASSERT_TRUE(store->writeValue(kCurrentUser, "Top\\Sibling", "3"));
    ASSERT_TRUE(store->writeValue(kCurrentUser, "Topper", "4"));
    EXPECT_TRUE(store->deleteKey(kCurrentUser, "TOP\\mid"));
    EXPECT_EQ(Keys(kCurrentUser, "Top"), "Sibling;");
    EXPECT_EQ(Read(kCurrentUser, "Top\\Mid\\Other\\Deep"), "(missing)");
    EXPECT_EQ(Read(kCurrentUser, "Topper"), "4");
    EXPECT_FALSE(store->deleteKey(kCurrentUser, "Top\\Mid"));  // gone already
    // A name written again after its delete starts empty.
    ASSERT_TRUE(store->writeValue(kCurrentUser, "Top\\Mid", "new"));
    EXPECT_EQ(Keys(kCurrentUser, "Top\\Mid"), "");
}

TEST_P(KeyStoreContract, RejectsWhatNamesNoKey) {
    ASSERT_TRUE(store->writeValue(kCurrentUser, "a\\b", "v"));
    struct Case {
        KeyRoot root;
        std::string path;
    };
    const std::vector<Case> cases = {
        {0, "a"},
        {0x80000004u, "a"},
        {0x7FFFFFFFu, "a"},
        {kCurrentUser, "\\a"},
        {kCurrentUser, "a\\"},
        {kCurrentUser, "a\\\\b"},
        {kCurrentUser, "\\"},
    };
    for (const Case& c : cases) {
        std::string v;
        std::vector<std::string> names;
        EXPECT_FALSE(store->writeValue(c.root, c.path, "x")) << c.root << " " << c.path;
        EXPECT_FALSE(store->readValue(c.root, c.path, v)) << c.root << " " << c.path;
        EXPECT_FALSE(store->subKeys(c.root, c.path, names)) << c.root << " " << c.path;
        EXPECT_FALSE(store->deleteKey(c.root, c.path)) << c.root << " " << c.path;
    }
    // A root cannot be deleted.
    EXPECT_FALSE(store->deleteKey(kCurrentUser, ""));
    EXPECT_EQ(Read(kCurrentUser, "a\\b"), "v");
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeyStoreContract,
    ::testing::Values(
        Store{"Sqlite",
              [](const std::string& dir) { return std::make_unique<SqliteKeyStore>(dir); }},
        Store{"Fake", [](const std::string&) { return std::make_unique<FakeKeyStore>(); }}),
    [](const ::testing::TestParamInfo<Store>& info) { return info.param.name; });

// The bits of a file's mode that others than its owner get.
unsigned OthersBits(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 01000;  // marks a missing file
    return st.st_mode & 077;
}

// The permission bits of a file's mode.
unsigned Permissions(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 01000;  // marks a missing file
    return st.st_mode & 0777;
}

TEST(SqliteKeyStore, TheFileIsTheOwnersAloneWhateverTheUmask) {
    TempDir dir;
    const std::string settings = dir.path() + "/config/brenvik";
    const mode_t old = ::umask(0);
    {
        SqliteKeyStore store(settings);
        std::string v;
        EXPECT_FALSE(store.readValue(kCurrentUser, "a", v));
        EXPECT_FALSE(fs::exists(settings)) << "a read made the store";
        ASSERT_TRUE(store.writeValue(kCurrentUser, "a", "b"));
        EXPECT_EQ(store.path(), settings + "/registry.db");
        EXPECT_EQ(Permissions(store.path()), 0600u);
        // The log and its index exist while the store is open.
        EXPECT_EQ(OthersBits(store.path() + "-wal"), 0u);
        EXPECT_EQ(OthersBits(store.path() + "-shm"), 0u);
        EXPECT_EQ(OthersBits(settings), 0u);
    }
    ::umask(old);
    // A file that was made with a wider mode is narrowed when it is opened for a write.
    ::chmod((settings + "/registry.db").c_str(), 0644);
    SqliteKeyStore again(settings);
    ASSERT_TRUE(again.writeValue(kCurrentUser, "c", "d"));
    EXPECT_EQ(Permissions(settings + "/registry.db"), 0600u);
    std::string v;
    EXPECT_TRUE(again.readValue(kCurrentUser, "a", v));
    EXPECT_EQ(v, "b");
    EXPECT_TRUE(again.check());
}

TEST(SqliteKeyStore, ADamagedStoreFailsEveryCallAndIsLeftAlone) {
    TempDir dir;
    std::string valid;
    {
        SqliteKeyStore store(dir.path());
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(store.writeValue(kCurrentUser, "Many\\Key" + std::to_string(i),
                                         std::string(200, 'v')));
        }
    }
    const std::string path = dir.path() + "/registry.db";
    valid = testing::ReadFile(path);
    ASSERT_GT(valid.size(), 16384u);
    struct Case {
        std::string name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"not a database", std::string(8192, 'x')},
        {"a header of zeros", std::string(100, '\0') + valid.substr(100)},
        {"pages missing", valid.substr(0, 2 * 4096 + 100)},
        {"pages overwritten", valid.substr(0, 4096) + std::string(valid.size() - 4096, '\xA5')},
    };
    for (const Case& c : cases) {
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        SqliteKeyStore store(dir.path());
        EXPECT_FALSE(store.check()) << c.name;
        std::string v;
        std::vector<std::string> names;
        // Whatever a call touches of the damage fails; none may crash.
        store.writeValue(kCurrentUser, "Many\\New", "n");
        EXPECT_FALSE(store.readValue(kCurrentUser, "Many\\Key149", v) &&
                     v == std::string(200, 'v') && store.subKeys(kCurrentUser, "Many", names) &&
                     names.size() >= 150)
            << c.name;
        store.deleteKey(kCurrentUser, "Many");
        if (c.name == "not a database" || c.name == "a header of zeros") {
            EXPECT_FALSE(store.writeValue(kCurrentUser, "x", "y")) << c.name;
            EXPECT_FALSE(store.readValue(kCurrentUser, "Many", v)) << c.name;
            EXPECT_EQ(testing::ReadFile(path), c.bytes) << c.name << ": the file was changed";
        }
    }
}

TEST(SqliteKeyStore, ALockedStoreFailsWritesAfterTheBusyTimeoutAndRecovers) {
    TempDir dir;
    SqliteKeyStore store(dir.path(), 50);
    ASSERT_TRUE(store.writeValue(kCurrentUser, "a", "1"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/registry.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.writeValue(kCurrentUser, "a", "2"));
    EXPECT_FALSE(store.deleteKey(kCurrentUser, "a"));
    std::string v;
    EXPECT_TRUE(store.readValue(kCurrentUser, "a", v));  // readers go on beside a writer
    EXPECT_EQ(v, "1");
    // A second store that first opens while the lock is held fails the same way.
    SqliteKeyStore late(dir.path(), 50);
    EXPECT_FALSE(late.writeValue(kCurrentUser, "b", "1"));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store.writeValue(kCurrentUser, "a", "2"));
    EXPECT_TRUE(late.writeValue(kCurrentUser, "b", "1"));
    EXPECT_TRUE(late.readValue(kCurrentUser, "a", v));
    EXPECT_EQ(v, "2");
}

// What a script sees of a store that is damaged or that another process keeps locked: REGISTRY,
// @REGREAD and @REGKEYS report it through @OK alone, the run goes on without an error, and a
// store that is unlocked again takes the next write.
TEST(SqliteKeyStore, AScriptSeesADamagedOrLockedStoreThroughOkFlagAlone) {
    const std::string script =
        "REGISTRY WRITE, CUR, Kept\\New, , v\n%A = @OK()\n"
        "REGISTRY DELETE, CUR, Kept\n%B = @OK()\n"
        "%C = @REGREAD(CUR,Kept\\a)\n%D = @OK()\n"
        "%E = @REGKEYS(CUR,Kept)\n%F = @OK()\n";
    struct Case {
        std::string name;
        std::string vars;  // %A to %F joined by "|"
    };
    // Beside a writer that holds the lock, readers go on reading what was committed.
    const std::vector<Case> cases = {
        {"damaged", "|||||"},
        {"locked", "||1|1|a;|1"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.path() + "/registry.db";
        ASSERT_TRUE(SqliteKeyStore(dir.path()).writeValue(kCurrentUser, "Kept\\a", "1"));
        sqlite3* other = nullptr;
        if (c.name == "damaged") {
            fs::remove(path + "-wal");
            fs::remove(path + "-shm");
            std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
        } else {
            ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        SqliteKeyStore store(dir.path(), 50);
        testing::EngineFixture f;
        f.engine.platform.keyStore = &store;
        f.Run(script);
        EXPECT_EQ(f.engine.state.errorCode, 0) << c.name;
        std::string vars;
        for (char32_t v = U'A'; v <= U'F'; ++v) {
            if (v != U'A') vars += '|';
            vars += f.Var(v);
        }
        EXPECT_EQ(vars, c.vars) << c.name;
        if (other) {
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
            f.Run(script);
            EXPECT_EQ(f.Var(U'A'), "1") << c.name << ": the write after the lock";
        }
    }
}

// A writer that holds the store for longer than a second is waited for, and several processes
// writing at once all get their writes in.
TEST(SqliteKeyStore, WritersWaitForEachOther) {
    TempDir dir;
    SqliteKeyStore store(dir.path());
    ASSERT_TRUE(store.writeValue(kCurrentUser, "a", "1"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/registry.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread holder([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_TRUE(store.writeValue(kCurrentUser, "a", "2"));
    holder.join();
    sqlite3_close(other);

    constexpr int kWriters = 3;
    constexpr int kKeys = 60;
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        if (children[w] == 0) {
            SqliteKeyStore own(dir.path());
            int failed = 0;
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "W" + std::to_string(w) + "\\K" + std::to_string(k);
                if (!own.writeValue(kCurrentUser, key, std::to_string(k))) ++failed;
            }
            _exit(failed);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writes failed";
    }
    for (int w = 0; w < kWriters; ++w) {
        std::vector<std::string> names;
        EXPECT_TRUE(store.subKeys(kCurrentUser, "W" + std::to_string(w), names));
        EXPECT_EQ(names.size(), static_cast<std::size_t>(kKeys));
    }
}

// Many processes that start writing at once while the store does not exist yet: one of them
// makes it, the others wait for that, and every write of every one is kept. Run for eight and
// for twelve writers, each time on a fresh store (and a fresh settings directory).
TEST(SqliteKeyStore, WritersOnAFreshStoreLoseNothing) {
    constexpr int kKeys = 10;
    for (const int writers : {8, 12}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::to_string(writers) + " writers, round " + std::to_string(round));
            TempDir dir;
            const std::string settings = dir.path() + "/config/brenvik";
            int go[2];
            ASSERT_EQ(pipe(go), 0);
            std::vector<pid_t> children;
            for (int w = 0; w < writers; ++w) {
                const pid_t pid = fork();
                if (pid == 0) {
                    ::close(go[1]);
                    char byte;
                    // All start together, when the parent closes its end.
                    while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
                    }
                    SqliteKeyStore own(settings);
                    int failed = 0;
                    for (int k = 0; k < kKeys; ++k) {
                        const std::string key = "W" + std::to_string(w) + "\\K" + std::to_string(k);
                        if (!own.writeValue(kCurrentUser, key, std::to_string(k))) ++failed;
                    }
                    _exit(failed);
                }
                children.push_back(pid);
            }
            ::close(go[0]);
            ::close(go[1]);
            int failures = 0;
            for (pid_t child : children) {
                int status = 0;
                waitpid(child, &status, 0);
                failures += WIFEXITED(status) ? WEXITSTATUS(status) : kKeys;
            }
            EXPECT_EQ(failures, 0) << "writes reported as failed";
            SqliteKeyStore store(settings);
            int kept = 0;
            for (int w = 0; w < writers; ++w) {
                std::vector<std::string> names;
                if (store.subKeys(kCurrentUser, "W" + std::to_string(w), names))
                    kept += static_cast<int>(names.size());
            }
            EXPECT_EQ(kept, writers * kKeys);
        }
    }
}

// A symbolic link in the store's place is neither followed nor replaced: what it points at is
// not opened, made or changed.
TEST(SqliteKeyStore, OpensOnlyItsOwnFile) {
    TempDir dir;
    const std::string settings = dir.path() + "/settings";
    fs::create_directory(settings);
    const std::string target = dir.path() + "/elsewhere.txt";
    std::ofstream(target, std::ios::binary) << "not a store";
    ::chmod(target.c_str(), 0644);
    const std::string missing = dir.path() + "/missing.db";
    for (const std::string& pointee : {target, missing}) {
        SCOPED_TRACE(pointee);
        fs::remove(settings + "/registry.db");
        fs::create_symlink(pointee, settings + "/registry.db");
        SqliteKeyStore store(settings);
        std::string v;
        EXPECT_FALSE(store.writeValue(kCurrentUser, "a", "b"));
        EXPECT_FALSE(store.readValue(kCurrentUser, "a", v));
        EXPECT_TRUE(fs::is_symlink(settings + "/registry.db"));
        EXPECT_EQ(testing::ReadFile(target), "not a store");
        EXPECT_EQ(Permissions(target), 0644u);
        EXPECT_FALSE(fs::exists(missing));
    }
    // Nor is a directory or a FIFO taken for the store.
    fs::remove(settings + "/registry.db");
    ASSERT_EQ(::mkfifo((settings + "/registry.db").c_str(), 0600), 0);
    EXPECT_FALSE(SqliteKeyStore(settings).writeValue(kCurrentUser, "a", "b"));
}

// Whichever writer makes the settings directory first, the key store or an INI file, makes it
// for its owner alone.
TEST(SqliteKeyStore, TheSettingsDirectoryIsTheOwnersAloneWhoeverMakesItFirst) {
    TempDir dir;
    testing::ScopedEnv env("XDG_CONFIG_HOME", (dir.path() + "/config").c_str());
    const mode_t mask = ::umask(022);
    PosixFileSystem files;
    EXPECT_TRUE(engine::WritePrivateProfileString(files, "S", "k", "v", "test.ini"));
    EXPECT_EQ(Permissions(files.settingsDirectory()), 0700u);
    fs::remove_all(dir.path() + "/config");
    EXPECT_TRUE(SqliteKeyStore(files.settingsDirectory()).writeValue(kCurrentUser, "a", "b"));
    EXPECT_EQ(Permissions(files.settingsDirectory()), 0700u);
    ::umask(mask);
}

}  // namespace
}  // namespace brenvik::platform
