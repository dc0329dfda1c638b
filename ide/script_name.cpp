/*
 * Completes and checks a script name, looking for the extension's dot in the file name alone, so
 * that a dot in a directory does not count.
 */
#include "ide/script_name.h"

#include "engine/dos_path.h"

namespace brenvik::ide {
namespace {

using engine::Text;

// Index of the last "." of the file name, or -1.
int ExtensionStart(const Text& name) {
    const int start = static_cast<int>(engine::FileNameStart(name.view()));
    for (int i = name.size() - 1; i >= start; --i) {
        if (name[i] == U'.') return i;
    }
    return -1;
}

}  // namespace

Text ScriptNameFromArgument(const Text& argument) {
    Text name = argument;
    name.truncate(kScriptNameMax);
    if (ExtensionStart(name) < 0) {
        name.append(U".VLT");
        // 125 characters without a dot grow to 129 and are cut to end in ".V", which
        // HasScriptExtension refuses.
        name.truncate(kScriptNameMax);
    }
    return name;
}

bool HasScriptExtension(const Text& name) {
    const int dot = ExtensionStart(name);
    if (dot < 0) return false;
    Text ext = name.substr(dot, name.size() - dot);
    ext.upper();
    return ext.view() == U".VLT";
}

}  // namespace brenvik::ide
