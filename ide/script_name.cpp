#include "ide/script_name.h"

namespace brenvik::ide {
namespace {

using engine::Text;

// Index of the first character of name's file name.
int FileNameStart(const Text& name) {
    int start = 0;
    for (int i = 0; i < name.size(); ++i) {
        if (name[i] == U'\\' || name[i] == U'/' || name[i] == U':') start = i + 1;
    }
    return start;
}

// Index of the last "." of the file name, or -1.
int ExtensionStart(const Text& name) {
    for (int i = name.size() - 1; i >= FileNameStart(name); --i) {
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
