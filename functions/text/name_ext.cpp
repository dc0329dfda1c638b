// @NAME(file) and @EXT(file): the name and the extension of a file name's last element,
// upper-cased. "\", "/" and ":" (after a drive letter) end a directory part.
#include "engine/dos_path.h"
#include "functions/families.h"

namespace brenvik::functions {

using engine::EndsDirectoryPart;

// The last element up to its first dot: "a.b.c" gives "A", ".cfg" the empty text.
Text FnName(Engine& e) {
    const Text path = ReadArg(e);
    const int start = static_cast<int>(engine::FileNameStart(path.view()));
    int end = start;
    while (end < path.size() && path[end] != U'.')
        ++end;
    Text name = path.substr(start, end - start);
    name.upper();
    return name;
}

// The text after the last element's last dot, at most 3 characters; empty without a dot.
Text FnExt(Engine& e) {
    const Text path = ReadArg(e);
    int i = path.size();
    while (i > 0 && path[i - 1] != U'.' && !EndsDirectoryPart(path[i - 1]))
        --i;
    if (i == 0 || path[i - 1] != U'.') return {};
    Text ext = path.substr(i, 3);
    ext.upper();
    return ext;
}

}  // namespace brenvik::functions
