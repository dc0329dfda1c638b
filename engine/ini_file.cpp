#include "engine/ini_file.h"

#include <cstddef>

namespace brenvik::engine {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

char FoldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// One line of the file: where it starts and ends (its line break excluded) and what it is.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;   // before the line break
    std::size_t next = 0;  // after the line break
    enum Kind { kOther, kSection, kValue } kind = kOther;
    std::string_view name;   // the section's or the key's name, trimmed
    std::string_view value;  // a value line's value, trimmed
};

// Reads the line that starts at pos.
Line ReadLine(std::string_view text, std::size_t pos) {
    Line line;
    line.begin = pos;
    std::size_t end = text.find('\n', pos);
    line.next = end == std::string_view::npos ? text.size() : end + 1;
    line.end = end == std::string_view::npos ? text.size() : end;
    std::string_view body = Trim(text.substr(pos, line.end - pos));
    if (body.empty() || body.front() == ';' || body.front() == '#') return line;
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close == std::string_view::npos) return line;
        line.kind = Line::kSection;
        line.name = Trim(body.substr(1, close - 1));
        return line;
    }
    const std::size_t eq = body.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = Line::kValue;
    line.name = Trim(body.substr(0, eq));
    line.value = Trim(body.substr(eq + 1));
    if (line.name.empty()) line.kind = Line::kOther;
    return line;
}

std::size_t FirstLine(std::string_view text) {
    return text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
}

// A value in double quotes is read without them.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// The line break the file uses: CR LF when its first line ends so, else LF.
std::string_view LineBreakOf(std::string_view text) {
    const std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos && lf > 0 && text[lf - 1] == '\r') return "\r\n";
    return "\n";
}

}  // namespace

bool IniRead(std::string_view contents, std::string_view section, std::string_view key,
             std::string& value) {
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    for (std::size_t pos = FirstLine(contents); pos < contents.size();) {
        const Line line = ReadLine(contents, pos);
        pos = line.next;
        if (line.kind == Line::kSection) {
            inSection = SameName(line.name, section);
        } else if (inSection && line.kind == Line::kValue && SameName(line.name, key)) {
            value.assign(Unquote(line.value));
            return true;
        }
    }
    return false;
}

std::string_view IniWriteRefusal(std::string_view section, std::string_view key,
                                 std::string_view value) {
    const auto breaks = [](std::string_view s) {
        return s.find_first_of("\r\n") != std::string_view::npos;
    };
    section = Trim(section);
    key = Trim(key);
    if (breaks(section) || section.find(']') != std::string_view::npos) {
        return "the section holds \"]\" or a line break";
    }
    if (key.empty() || breaks(key) || key.find('=') != std::string_view::npos ||
        key.front() == ';' || key.front() == '#' || key.front() == '[') {
        return "the key is empty, holds \"=\" or a line break, or begins with \";\", \"#\" or "
               "\"[\"";
    }
    if (breaks(value)) return "the value holds a line break";
    return {};
}

std::string IniWrite(std::string_view contents, std::string_view section, std::string_view key,
                     std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    const std::string_view lineBreak = LineBreakOf(contents);

    bool inSection = false;
    bool sectionSeen = false;
    // Where a new key line goes: after the last value line of the section's first occurrence
    // (or after its header), so that blank lines and comments after it stay where they are.
    std::size_t insertAt = 0;
    bool insertNeedsBreak = false;
    for (std::size_t pos = FirstLine(contents); pos < contents.size();) {
        const Line line = ReadLine(contents, pos);
        pos = line.next;
        if (line.kind == Line::kSection) {
            inSection = SameName(line.name, section);
            if (inSection && !sectionSeen) {
                sectionSeen = true;
                insertAt = line.next;
                insertNeedsBreak = line.next == line.end;
            }
            continue;
        }
        if (!inSection || line.kind != Line::kValue) continue;
        if (SameName(line.name, key)) {
            // Replace the value in place: the key as written and everything around the line stay.
            const std::string_view raw = contents.substr(line.begin, line.end - line.begin);
            std::size_t keep = raw.find('=') + 1;  // the blanks after "=" stay too
            while (keep < raw.size() && IsBlank(raw[keep]))
                ++keep;
            std::string out;
            out.reserve(contents.size() + value.size());
            out.append(contents.substr(0, line.begin + keep));
            out.append(value);
            if (!raw.empty() && raw.back() == '\r') out.push_back('\r');
            out.append(contents.substr(line.end));
            return out;
        }
    }

    std::string keyLine;
    keyLine.append(key).append("=").append(value).append(lineBreak);

    if (sectionSeen) {
        // Move the insertion point past the value lines that directly follow the header.
        std::size_t at = insertAt;
        bool needsBreak = insertNeedsBreak;
        for (std::size_t pos = at; pos < contents.size();) {
            const Line line = ReadLine(contents, pos);
            if (line.kind == Line::kSection) break;
            pos = line.next;
            if (line.kind == Line::kValue) {
                at = line.next;
                needsBreak = line.next == line.end;
            }
        }
        std::string out;
        out.reserve(contents.size() + keyLine.size() + 2);
        out.append(contents.substr(0, at));
        if (needsBreak) out.append(lineBreak);
        out.append(keyLine);
        out.append(contents.substr(at));
        return out;
    }

    std::string out(contents);
    if (!out.empty() && out.back() != '\n') out.append(lineBreak);
    if (!out.empty() && out != kBom) {
        // A blank line between the last section and the new one, unless there is one already.
        const bool endsBlank = out.size() >= 2 * lineBreak.size() &&
                               out.compare(out.size() - 2 * lineBreak.size(), 2 * lineBreak.size(),
                                           std::string(lineBreak) + std::string(lineBreak)) == 0;
        if (!endsBlank) out.append(lineBreak);
    }
    out.append("[").append(section).append("]").append(lineBreak);
    out.append(keyLine);
    return out;
}

}  // namespace brenvik::engine
