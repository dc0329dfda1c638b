// Keys as script lines. A typed text goes into WINDOW SEND as it is, apart from what the
// parameter reader would take for something else: a comma ends the parameter, "%" and "@"
// begin variables and calls, double quotes are dropped and blanks at the ends trimmed; those
// are written @CHR(n), whose result the reader does not look at again, and a blank at an end
// of the text in double quotes.
#include "desktop/recorder/recorded_keys.h"

#include "engine/text_codec.h"

namespace brenvik::desktop {
namespace {

constexpr std::size_t kComparedTitle = 126;

// The names of @KEY for the keys from HOME on, and F1..F12.
const char* KeyName(platform::Key k) {
    static const char* const kNames[] = {"HOME",  "END",  "UP",   "DOWN", "LEFT",
                                         "RIGHT", "PGUP", "PGDN", "INS",  "DEL"};
    const int i = static_cast<int>(k) - static_cast<int>(platform::Key::kHome);
    if (i >= 0 && i < 10) return kNames[i];
    return nullptr;
}

std::string Chr(char32_t c) {
    return "@CHR(" + std::to_string(static_cast<unsigned>(c)) + ")";
}

// A character as a piece of key text (blanks plain: the line sees to its ends).
std::string CharPiece(char32_t c) {
    switch (c) {
        case 13:
            return "@CR()";
        case 9:
            return "@TAB()";
        case U',':
        case U'%':
        case U'@':
        case U'"':
            return Chr(c);
        default:
            break;
    }
    if (c < 32 || c == 127) return Chr(c);
    return engine::EncodeUtf8(std::u32string_view(&c, 1));
}

}  // namespace

std::string TitleParameter(const std::string& title) {
    std::u32string t = engine::DecodeExternal(title);
    if (const std::size_t quote = t.find(U'"'); quote != std::u32string::npos) t.resize(quote);
    if (t.size() > kComparedTitle) t.resize(kComparedTitle);
    const bool quoted = t.find_first_of(U",%@") != std::u32string::npos ||
                        (!t.empty() && (t.front() == U' ' || t.back() == U' '));
    const std::string utf8 = engine::EncodeUtf8(t);
    return quoted ? "\"" + utf8 + "\"" : utf8;
}

std::string KeyTextPiece(const platform::RecordedKey& k) {
    std::string piece;
    if (k.named) {
        const int f = static_cast<int>(k.key) - static_cast<int>(platform::Key::kF1);
        if (f >= 0 && f < 12) {
            piece = "@KEY(F" + std::to_string(f + 1) + ")";
        } else if (const char* name = KeyName(k.key)) {
            piece = std::string("@KEY(") + name + ")";
        }
    } else {
        piece = CharPiece(k.character);
        // Inside @CTRL and @ALT a blank at an end of the argument would be trimmed.
        if ((k.ctrl || k.alt) && k.character == U' ') piece = Chr(k.character);
    }
    // Shift counts for named keys and under Ctrl or Alt; a character typed with Shift alone is
    // that character.
    if (k.shift && (k.named || k.ctrl || k.alt)) piece = "@SHIFT(" + piece + ")";
    if (k.alt) piece = "@ALT(" + piece + ")";
    if (k.ctrl) piece = "@CTRL(" + piece + ")";
    return piece;
}

void RecordedKeys::add(const platform::RecordedKey& k) {
    keys_.push_back(k);
}

std::vector<std::string> RecordedKeys::lines() const {
    std::vector<std::string> out;
    std::string text;
    std::string title;
    const auto flush = [&] {
        if (text.empty()) return;
        // A blank at either end of the key text would be trimmed: in quotes it stays.
        if (text.front() == ' ') text = "\" \"" + text.substr(1);
        if (text.size() > 1 && text.back() == ' ') text = text.substr(0, text.size() - 1) + "\" \"";
        out.push_back("WINDOW SEND, " + title + ", " + text);
        text.clear();
    };
    platform::WindowId window = 0;
    bool first = true;
    for (const platform::RecordedKey& k : keys_) {
        if (first || k.window != window) {
            flush();
            window = k.window;
            title = TitleParameter(k.title);
            first = false;
            out.push_back("WINDOW ACTIVATE, " + title);
        }
        const std::string piece = KeyTextPiece(k);
        if (!text.empty() && text.size() + piece.size() > kLineText) flush();
        text += piece;
        if (!k.named && !k.ctrl && !k.alt && k.character == 13) flush();
    }
    flush();
    return out;
}

}  // namespace brenvik::desktop
