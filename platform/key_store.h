// The key store: the registry of the language, a tree of keys under four roots. Every key has a
// text value (empty until it is set) and any number of sub-keys. Key paths are UTF-8 names joined
// by "\" ("Software\Brenvik\Last"); the empty path is the root itself. Names match without regard
// to the case of A..Z and a..z, and keep the case they were created with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brenvik::platform {

// The roots, numbered as the handles of the registry's predefined keys. Every other number is no
// root, and every call with it fails.
using KeyRoot = std::uint32_t;
inline constexpr KeyRoot kClassesRoot = 0x80000000u;
inline constexpr KeyRoot kCurrentUser = 0x80000001u;
inline constexpr KeyRoot kLocalMachine = 0x80000002u;
inline constexpr KeyRoot kUsers = 0x80000003u;

inline bool IsKeyRoot(KeyRoot root) {
    return root >= kClassesRoot && root <= kUsers;
}

// A path the store accepts: no name in it is empty (no "\" at either end, none doubled).
inline bool IsKeyPath(std::string_view path) {
    if (path.empty()) return true;
    if (path.front() == '\\' || path.back() == '\\') return false;
    return path.find("\\\\") == std::string_view::npos;
}

class KeyStore {
  public:
    virtual ~KeyStore() = default;

    // Sets the value of the key, creating it and its missing parents first; all of it or nothing.
    virtual bool writeValue(KeyRoot root, std::string_view path, std::string_view value) = 0;
    // The value of an existing key; false when the key does not exist or the store fails.
    virtual bool readValue(KeyRoot root, std::string_view path, std::string& value) = 0;
    // The names of the key's direct sub-keys in name order (A..Z and a..z compared without regard
    // to case); false when the key does not exist or the store fails.
    virtual bool subKeys(KeyRoot root, std::string_view path, std::vector<std::string>& names) = 0;
    // Deletes the key with all its sub-keys; false when it does not exist, when the path is a root,
    // or when the store fails.
    virtual bool deleteKey(KeyRoot root, std::string_view path) = 0;
};

}  // namespace brenvik::platform
