// The key store loaded from its module on the first registry call: the module brings SQLite,
// which costs a program that reads no key a library to load at start-up.
#pragma once

#include <memory>
#include <string>

#include "platform/key_store.h"

namespace brenvik::platform {

class LazyKeyStore final : public KeyStore {
  public:
    // modulePath: the module's file; directory: the store's (see platform/sqlite). When the module
    // cannot be loaded, every call fails (and it says so once on standard error).
    LazyKeyStore(std::string modulePath, std::string directory);
    ~LazyKeyStore() override;
    LazyKeyStore(const LazyKeyStore&) = delete;
    LazyKeyStore& operator=(const LazyKeyStore&) = delete;

    bool writeValue(KeyRoot root, std::string_view path, std::string_view value) override;
    bool readValue(KeyRoot root, std::string_view path, std::string& value) override;
    bool subKeys(KeyRoot root, std::string_view path, std::vector<std::string>& names) override;
    bool deleteKey(KeyRoot root, std::string_view path) override;

  private:
    KeyStore* store();

    std::string path_;
    std::string directory_;
    bool tried_ = false;
    std::unique_ptr<KeyStore> store_;
};

}  // namespace brenvik::platform
