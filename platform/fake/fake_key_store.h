// A key store in memory for tests, with the semantics of the real one (names without regard to
// the case of A..Z, parents made on write, delete with sub-keys, name order) and a store that
// fails every call on demand.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_store.h"

namespace brenvik::platform {

// Each root holds a tree of nodes, and ForEachName splits a path at its backslashes to walk down
// it. writeValue creates the nodes it lacks on the way, while find, used by reads and deletes,
// stops at a missing name. Nodes are keyed by the folded name and keep the written spelling
// separately for subKeys.
class FakeKeyStore final : public KeyStore {
  public:
    bool writeValue(KeyRoot root, std::string_view path, std::string_view value) override {
        if (broken || !IsKeyRoot(root) || !IsKeyPath(path)) return false;
        Node* n = &roots_[root];
        ForEachName(path, [&](std::string_view name) {
            // An existing node is left as it is, so the first spelling stays: after "Soft\App", a
            // write to "SOFT\app" changes the value but not the names.
            auto [it, added] = n->children.try_emplace(Folded(name));
            if (added) it->second.name = std::string(name);
            n = &it->second;
        });
        // Only the last node gets the value. Parents made on the way have an empty one, and
        // reading them succeeds.
        n->value = std::string(value);
        ++writes;
        return true;
    }
    bool readValue(KeyRoot root, std::string_view path, std::string& value) override {
        value.clear();
        const Node* n = find(root, path);
        if (!n) return false;
        value = n->value;
        return true;
    }
    bool subKeys(KeyRoot root, std::string_view path, std::vector<std::string>& names) override {
        names.clear();
        const Node* n = find(root, path);
        if (!n) return false;
        for (const auto& [folded, child] : n->children)
            names.push_back(child.name);
        return true;
    }
    bool deleteKey(KeyRoot root, std::string_view path) override {
        // An empty path is refused, so a root itself cannot be deleted.
        if (broken || path.empty() || !IsKeyRoot(root) || !IsKeyPath(path)) return false;
        const std::size_t slash = path.rfind('\\');
        // "a\b\c" is split into the parent "a\b" and the name "c"; for a single name the parent
        // path is empty.
        Node* parent = find(
            root, slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
        const std::string_view name =
            slash == std::string_view::npos ? path : path.substr(slash + 1);
        // Erasing the node destroys its children with it, as the map owns them.
        return parent && !name.empty() && parent->children.erase(Folded(name)) != 0;
    }

    bool broken = false;  // every call fails, as with a damaged or locked store
    int writes = 0;

  private:
    struct Node {
        std::string name;
        std::string value;
        std::map<std::string, Node> children;  // by the name with A..Z folded to a..z
    };

    static std::string Folded(std::string_view name) {
        std::string s(name);
        for (char& c : s) {
            // Other bytes pass unchanged, so UTF-8 sequences stay intact.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return s;
    }
    template <class F>
    static void ForEachName(std::string_view path, F f) {
        std::size_t start = 0;
        while (start < path.size()) {
            std::size_t end = path.find('\\', start);
            if (end == std::string_view::npos) end = path.size();
            f(path.substr(start, end - start));
            start = end + 1;
        }
    }
    Node* find(KeyRoot root, std::string_view path) {
        if (broken || !IsKeyRoot(root) || !IsKeyPath(path)) return nullptr;
        Node* n = &roots_[root];
        bool found = true;
        ForEachName(path, [&](std::string_view name) {
            // ForEachName cannot be stopped early. Without this test the later names would be
            // looked up under the last node that matched.
            if (!found) return;
            auto it = n->children.find(Folded(name));
            if (it == n->children.end()) {
                found = false;
            } else {
                n = &it->second;
            }
        });
        return found ? n : nullptr;
    }

    std::map<KeyRoot, Node> roots_;
};

}  // namespace brenvik::platform
