#include "platform/sqlite/sqlite_key_store.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/directories.h"

namespace brenvik::platform {
namespace {

// Row ids of the four roots: 1 + (handle - kClassesRoot). Their parent is 0, which names no row.
std::int64_t RootId(KeyRoot root) {
    return 1 + static_cast<std::int64_t>(root - kClassesRoot);
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY,"
    " parent INTEGER NOT NULL,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " value TEXT NOT NULL DEFAULT '',"
    " UNIQUE(parent, name));"
    "INSERT OR IGNORE INTO keys(id, parent, name) VALUES"
    " (1, 0, 'HKEY_CLASSES_ROOT'), (2, 0, 'HKEY_CURRENT_USER'),"
    " (3, 0, 'HKEY_LOCAL_MACHINE'), (4, 0, 'HKEY_USERS');"
    "PRAGMA user_version = 1;";

// One prepared statement, finalised with its scope.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, std::string_view s) {
        sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t integer(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string text(int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// A transaction that rolls back unless committed.
class Transaction {
  public:
    // A write transaction takes the write lock at once, waiting out the busy timeout; should
    // another writer still hold it then, it tries once more.
    Transaction(sqlite3* db, bool write) : db_(db) {
        const char* begin = write ? "BEGIN IMMEDIATE" : "BEGIN";
        code_ = sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
        if (write && (code_ & 0xFF) == SQLITE_BUSY) {
            code_ = sqlite3_exec(db, begin, nullptr, nullptr, nullptr);
        }
        open_ = code_ == SQLITE_OK;
    }
    ~Transaction() {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun() const { return open_; }
    int code() const { return code_; }
    bool commit() {
        code_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (code_ == SQLITE_OK) open_ = false;
        return code_ == SQLITE_OK;
    }

  private:
    sqlite3* db_;
    int code_ = SQLITE_OK;
    bool open_ = false;
};

// An exclusive flock on fd, waited for at most timeoutMs (another process making the store).
bool LockOpening(int fd, int timeoutMs) {
    constexpr int kPollMs = 5;
    for (int waited = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; waited += kPollMs) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeoutMs) return false;
        ::usleep(kPollMs * 1000);
    }
    return true;
}

// Calls f with each name of a path; false as soon as f returns false.
template <class F>
bool ForEachName(std::string_view path, F f) {
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (!f(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// The row id of the key at path under root, or 0; code gets the first error.
std::int64_t FindKey(sqlite3* db, KeyRoot root, std::string_view path, int& code) {
    std::int64_t id = RootId(root);
    if (path.empty()) return id;
    Statement find(db, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
    if (!find.ok()) {
        code = sqlite3_errcode(db);
        return 0;
    }
    const bool found = ForEachName(path, [&](std::string_view name) {
        find.reset();
        find.bind(1, id);
        find.bind(2, name);
        const int rc = find.step();
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) code = rc;
            return false;
        }
        id = find.integer(0);
        return true;
    });
    return found ? id : 0;
}

bool Usable(KeyRoot root, std::string_view path) {
    return IsKeyRoot(root) && IsKeyPath(path) && path.find('\0') == std::string_view::npos;
}

}  // namespace

SqliteKeyStore::SqliteKeyStore(std::string directory, int busyTimeoutMs)
    : directory_(std::move(directory)),
      path_(directory_ + "/registry.db"),
      busyTimeoutMs_(busyTimeoutMs) {}

SqliteKeyStore::~SqliteKeyStore() {
    close();
}

void SqliteKeyStore::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteKeyStore::afterFailure(int code) {
    const int primary = code & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR ||
        primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) {
        close();
    }
}

bool SqliteKeyStore::open(bool create) {
    if (db_) return true;
    // Made here rather than by SQLite, so that it never exists with a wider mode; SQLite gives
    // its log and index files the mode of the database file. Only the store's own file is
    // opened: a symbolic link or anything but a regular file in its place is refused, and
    // nothing it may point at is created or has its mode changed.
    if (create) MakeDirectories(directory_, 0700);
    const int fd = ::open(
        path_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regular && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
    // Opening is one step for every process: the first makes the file a database in WAL mode
    // with its schema while the others wait, so that none meets a store half made (whose journal
    // mode or schema it would try to set at the same time, and fail). The lock is a flock on the
    // file, which SQLite's own locks (fcntl ranges) do not touch; it goes with the descriptor.
    const bool locked = regular && LockOpening(fd, busyTimeoutMs_);
    const bool opened = locked && openLocked();
    ::close(fd);
    return opened;
}

bool SqliteKeyStore::openLocked() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs_);
    sqlite3_extended_result_codes(db, 1);
    // The journal mode is kept in the file; the synchronous setting belongs to the connection.
    const bool ready =
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ready) {
        sqlite3_close_v2(db);
        return false;
    }
    std::int64_t version = -1;
    {
        Statement v(db, "PRAGMA user_version");
        if (v.step() == SQLITE_ROW) version = v.integer(0);
    }
    if (version < 0) {
        sqlite3_close_v2(db);
        return false;
    }
    if (version == 0) {
        Transaction t(db, true);
        if (!t.begun() || sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
            !t.commit()) {
            // A store that another process keeps locked may open later; nothing is kept.
            sqlite3_close_v2(db);
            return false;
        }
    }
    db_ = db;
    return true;
}

bool SqliteKeyStore::writeValue(KeyRoot root, std::string_view path, std::string_view value) {
    if (!Usable(root, path) || !open(true)) return false;
    Transaction t(db_, true);
    if (!t.begun()) {
        afterFailure(t.code());
        return false;
    }
    Statement find(db_, "SELECT id FROM keys WHERE parent = ?1 AND name = ?2");
    Statement add(db_, "INSERT INTO keys(parent, name) VALUES (?1, ?2)");
    Statement set(db_, "UPDATE keys SET value = ?2 WHERE id = ?1");
    if (!find.ok() || !add.ok() || !set.ok()) {
        afterFailure(sqlite3_errcode(db_));
        return false;
    }
    std::int64_t id = RootId(root);
    int code = SQLITE_OK;
    const bool made = ForEachName(path, [&](std::string_view name) {
        find.reset();
        find.bind(1, id);
        find.bind(2, name);
        int rc = find.step();
        if (rc == SQLITE_ROW) {
            id = find.integer(0);
            return true;
        }
        if (rc != SQLITE_DONE) {
            code = rc;
            return false;
        }
        add.reset();
        add.bind(1, id);
        add.bind(2, name);
        rc = add.step();
        if (rc != SQLITE_DONE) {
            code = rc;
            return false;
        }
        id = sqlite3_last_insert_rowid(db_);
        return true;
    });
    if (made) {
        set.bind(1, id);
        set.bind(2, value);
        const int rc = set.step();
        if (rc == SQLITE_DONE && t.commit()) return true;
        code = rc == SQLITE_DONE ? t.code() : rc;
    }
    afterFailure(code);
    return false;
}

bool SqliteKeyStore::readValue(KeyRoot root, std::string_view path, std::string& value) {
    value.clear();
    if (!Usable(root, path) || !open(false)) return false;
    Transaction t(db_, false);
    int code = SQLITE_OK;
    const std::int64_t id = FindKey(db_, root, path, code);
    if (id != 0) {
        Statement get(db_, "SELECT value FROM keys WHERE id = ?1");
        get.bind(1, id);
        const int rc = get.step();
        if (rc == SQLITE_ROW) {
            value = get.text(0);
            return true;
        }
        code = rc;
    }
    afterFailure(code);
    return false;
}

bool SqliteKeyStore::subKeys(KeyRoot root, std::string_view path, std::vector<std::string>& names) {
    names.clear();
    if (!Usable(root, path) || !open(false)) return false;
    Transaction t(db_, false);
    int code = SQLITE_OK;
    const std::int64_t id = FindKey(db_, root, path, code);
    if (id == 0) {
        afterFailure(code);
        return false;
    }
    Statement list(db_, "SELECT name FROM keys WHERE parent = ?1 ORDER BY name");
    list.bind(1, id);
    int rc;
    while ((rc = list.step()) == SQLITE_ROW)
        names.push_back(list.text(0));
    if (rc == SQLITE_DONE) return true;
    names.clear();
    afterFailure(rc);
    return false;
}

bool SqliteKeyStore::deleteKey(KeyRoot root, std::string_view path) {
    if (path.empty() || !Usable(root, path) || !open(false)) return false;
    Transaction t(db_, true);
    if (!t.begun()) {
        afterFailure(t.code());
        return false;
    }
    int code = SQLITE_OK;
    const std::int64_t id = FindKey(db_, root, path, code);
    if (id != 0) {
        Statement drop(db_,
                       "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
                       " SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id)"
                       " DELETE FROM keys WHERE id IN sub");
        drop.bind(1, id);
        const int rc = drop.step();
        if (rc == SQLITE_DONE && t.commit()) return true;
        code = rc == SQLITE_DONE ? t.code() : rc;
    }
    afterFailure(code);
    return false;
}

bool SqliteKeyStore::check() {
    if (!open(false)) return false;
    Statement check(db_, "PRAGMA quick_check");
    const bool ok = check.step() == SQLITE_ROW && check.text(0) == "ok";
    return ok;
}

}  // namespace brenvik::platform
