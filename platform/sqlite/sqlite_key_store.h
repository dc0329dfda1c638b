// The key store in an SQLite database, registry.db in the settings directory, readable and
// writable by its owner only. Every write is one transaction, committed with a synchronous write
// of the write-ahead log, so a write that has returned survives the end of the process at any
// moment (kill -9, a crash) and a power cut. A store that is damaged, not a database, or locked by
// another process for longer than the busy timeout (twice, for a write) makes the calls fail;
// nothing is repaired or replaced behind the user's back. A symbolic link or anything else but a
// regular file in the store's place is refused and left alone.
#pragma once

#include <string>

#include "platform/key_store.h"

struct sqlite3;

namespace brenvik::platform {

class SqliteKeyStore final : public KeyStore {
  public:
    // The store in directory (made, with its missing parents, on the first write). The database is
    // opened on first use; a read before anything was written finds no store and creates none.
    explicit SqliteKeyStore(std::string directory, int busyTimeoutMs = 5000);
    ~SqliteKeyStore() override;
    SqliteKeyStore(const SqliteKeyStore&) = delete;
    SqliteKeyStore& operator=(const SqliteKeyStore&) = delete;

    bool writeValue(KeyRoot root, std::string_view path, std::string_view value) override;
    bool readValue(KeyRoot root, std::string_view path, std::string& value) override;
    bool subKeys(KeyRoot root, std::string_view path, std::vector<std::string>& names) override;
    bool deleteKey(KeyRoot root, std::string_view path) override;

    // The path of the database file.
    const std::string& path() const { return path_; }
    // Whether the database opens and SQLite's check of its structure finds nothing wrong.
    bool check();

  private:
    bool open(bool create);
    // The connection, its settings and (for a new store) the schema, under the opening lock.
    bool openLocked();
    void close();
    // Closes the connection after a failure that a new connection may not share (a damaged or
    // replaced file), so that the next call opens the file afresh.
    void afterFailure(int code);

    std::string directory_;
    std::string path_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
};

}  // namespace brenvik::platform
