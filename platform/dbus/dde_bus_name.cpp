/*
 * Checks a service text element by element as a bus name and, when it fails, rebuilds it byte by
 * byte under the prefix; letters and digits are compared as ASCII ranges, so the locale has no
 * influence.
 */
#include "platform/dbus/dde_bus_name.h"

namespace brenvik::platform {
namespace {

bool IsAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsWellKnownBusName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    int elements = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = name.find('.', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view element = name.substr(start, end - start);
        if (element.empty() || IsDigit(element[0])) return false;
        for (char c : element) {
            if (!IsAlpha(c) && !IsDigit(c) && c != '_' && c != '-') return false;
        }
        ++elements;
        // Only an element without a "." after it ends here: "a." goes round again with start 2 and
        // fails on its empty last element.
        if (end == name.size()) break;
        start = end + 1;
    }
    return elements >= 2;
}

std::string DdeBusName(std::string_view service) {
    if (IsWellKnownBusName(service)) return std::string(service);
    std::string name(kDdeNamePrefix);
    // An empty service gives "_" alone, as the prefix ends in "." and an element may not be empty.
    if (service.empty() || IsDigit(service[0])) name.push_back('_');
    for (char c : service) {
        // One "_" for each character outside the set: the first byte of a UTF-8 sequence gives
        // it, the continuation bytes (10xxxxxx) nothing more.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        // "-" is replaced too: "my-app" becomes "org.brenvik.dde.my_app".
        name.push_back(IsAlpha(c) || IsDigit(c) || c == '_' ? c : '_');
    }
    return name;
}

}  // namespace brenvik::platform
