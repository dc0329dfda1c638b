/*
 * Turns a script name into the path to use, with a default directory kept in memory and in the
 * "Program" section of VELTRA.INI. Resolving and editing both fill the cached directory from the
 * file while it is empty, and storing sets the cache before it writes the file. Without a file
 * system, resolving skips the check on disk and joins the name to whatever the cache holds.
 */
#include "engine/script_path.h"

#include "engine/dos_path.h"
#include "engine/engine.h"
#include "engine/profile.h"
#include "engine/text_codec.h"
#include "platform/file_system.h"
#include "platform/input_box.h"

namespace brenvik::engine {
namespace {

// The default directory as long as the program runs: empty until it is read from VELTRA.INI.
struct DefaultDirectory : LayerState {
    Text directory;
};

void LoadIfEmpty(Engine& e, Text& cache) {
    // An empty value in the file leaves the cache empty, so the next call reads the file again.
    if (!cache.empty() || e.platform.files == nullptr) return;
    cache = TextFromUtf8(
        GetPrivateProfileString(*e.platform.files, "Program", "DefaultDir", "", 127, "VELTRA.INI"));
}

}  // namespace

Text ResolveScriptPath(Engine& e, const Text& name) {
    if (e.platform.files != nullptr) {
        std::string path;
        std::string found;
        platform::FileInfo info;
        if (HostPath(*e.platform.files, EncodeUtf8(name.view()), path) &&
            FindExisting(*e.platform.files, path, found) && e.platform.files->stat(found, info) &&
            info.kind != platform::FileKind::kDirectory) {
            // A directory of that name does not count, and the caller gets name as given, not the
            // path found.
            return name;
        }
    }
    Text& cache = e.layer<DefaultDirectory>().directory;
    LoadIfEmpty(e, cache);
    Text result = cache;
    result.push_back(U'/');
    result.append(name.view());
    return result;
}

void StoreDefaultDirectory(Engine& e, const Text& directory) {
    // The cache is set first, so the new directory holds even without a file system.
    e.layer<DefaultDirectory>().directory = directory;
    if (e.platform.files == nullptr) return;
    WritePrivateProfileString(*e.platform.files, "Program", "DefaultDir",
                              EncodeUtf8(directory.view()), "VELTRA.INI");
}

bool EditDefaultDirectory(Engine& e) {
    if (e.platform.inputBox == nullptr) return false;
    Text& cache = e.layer<DefaultDirectory>().directory;
    LoadIfEmpty(e, cache);
    // While none is stored, the current directory is the default from now on, even on Cancel.
    if (cache.empty() && e.platform.files != nullptr) {
        cache = TextFromUtf8(e.platform.files->currentDirectory());
    }
    std::string text = EncodeUtf8(cache.view());
    if (!e.platform.inputBox->ask("Default Directory", "Enter directory for Brenvik:", text)) {
        return false;
    }
    StoreDefaultDirectory(e, TextFromUtf8(text));
    return true;
}

}  // namespace brenvik::engine
