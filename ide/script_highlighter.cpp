/*
 * Splits a script line into coloured spans and applies them to the document. The scanner lets the
 * engine's decoder settle the kind of line, then walks the parameters itself, asking the engine's
 * tables about variables and functions. Each line is scanned alone, with no state carried over to
 * the next. The highlighter chooses between a light and a dark table of formats, and colours the
 * whole document again when the application's palette crosses from one to the other.
 */
#include "ide/script_highlighter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <string>

#include "engine/commands.h"
#include "engine/decoded_lines.h"
#include "engine/text.h"
#include "engine/vars.h"
#include "functions/catalogue.h"

namespace brenvik::ide {
namespace {

using engine::DecodedLine;

// The stretch the engine reads of a line: it keeps at most 255 characters.
constexpr int kReadLength = engine::kMaxText;

// Positions in here are indexes of code points; only add() converts them to the UTF-16 units that
// Qt counts. scan() appends to spans_ without clearing it, so a Scanner serves for a single call.
class Scanner {
  public:
    explicit Scanner(const QString& line) : text_(line.toStdU32String()) {
        // UTF-16 offset of each code point, for lines with characters outside the BMP.
        offsets_.reserve(text_.size() + 1);
        int unit = 0;
        for (char32_t c : text_) {
            offsets_.push_back(unit);
            unit += c > 0xFFFF ? 2 : 1;
        }
        // The extra entry lets add() look up the end of a span that reaches the end of the line.
        // For "A", one character outside the BMP and "B" the offsets are 0, 1, 3 and 4.
        offsets_.push_back(unit);
    }

    std::vector<ScriptSpan> scan() {
        // The decoder gets only the stretch the engine reads, while label and REM spans below
        // still cover the whole text.
        const int read = std::min<int>(static_cast<int>(text_.size()), kReadLength);
        const engine::Text line(std::u32string_view(text_.data(), static_cast<std::size_t>(read)));
        const DecodedLine d = engine::DecodeLine(line);
        // Only the very first character counts here: a ":" after leading blanks does not take this
        // branch.
        if (read > 0 && text_[0] == U':') {
            add(0, static_cast<int>(text_.size()), ScriptToken::kLabel);
            return spans_;
        }
        if (d.kind == DecodedLine::Kind::kSkip) return spans_;
        // The command word runs from the first character after the leading blanks to scanPos.
        int start = 0;
        while (start < read && text_[static_cast<std::size_t>(start)] == engine::kBlank)
            ++start;
        // The word covers start up to but not including end, and the parameters are scanned from
        // end on.
        const int end = d.scanPos - 1;
        switch (d.kind) {
            case DecodedLine::Kind::kCommand: {
                const auto command = static_cast<engine::Command>(d.id);
                if (command == engine::Command::kRem) {
                    add(start, static_cast<int>(text_.size()) - start, ScriptToken::kComment);
                    return spans_;
                }
                add(start, end - start, ScriptToken::kCommand);
                if (command == engine::Command::kGoto || command == engine::Command::kGosub) {
                    labelParameter(end);
                    return spans_;
                }
                break;
            }
            case DecodedLine::Kind::kAssignment:
                // An id of 0 marks the assignment's target as an error, yet its parameters are
                // still scanned, unlike those of a rejected command word.
                add(start, end - start, d.id != 0 ? ScriptToken::kVariable : ScriptToken::kError);
                break;
            default:
                add(start, end - start, ScriptToken::kError);
                return spans_;
        }
        parameters(end);
        return spans_;
    }

  private:
    char32_t at(int i) const {
        // Past the end this gives 0, so callers may look ahead without a check of their own. A
        // negative index is not caught.
        return i < static_cast<int>(text_.size()) ? text_[static_cast<std::size_t>(i)] : 0;
    }

    void add(int start, int length, ScriptToken token) {
        // Drops empty spans, such as the label of a GOTO with nothing after it. start + length
        // must not exceed the text's length, the last index offsets_ has.
        if (length <= 0) return;
        const int first = offsets_[static_cast<std::size_t>(start)];
        const int last = offsets_[static_cast<std::size_t>(start + length)];
        spans_.push_back({first, last - first, token});
    }

    // GOTO and GOSUB name a label, unless the parameter is computed.
    void labelParameter(int from) {
        int i = from;
        while (at(i) == engine::kBlank)
            ++i;
        for (int j = i; j < static_cast<int>(text_.size()); ++j) {
            // A single "%", "@" or quote anywhere in the rest makes the whole parameter computed,
            // so "GOTO %A" goes through the parameter scan instead of being one label.
            if (at(j) == U'%' || at(j) == U'@' || at(j) == U'"') {
                parameters(from);
                return;
            }
        }
        add(i, static_cast<int>(text_.size()) - i, ScriptToken::kLabel);
    }

    // Quoted stretches, "%" and a variable's name, "@NAME(" calls.
    void parameters(int from) {
        const int n = static_cast<int>(text_.size());
        int i = from;
        while (i < n) {
            const char32_t c = at(i);
            if (c == U'"') {
                int j = i + 1;
                while (j < n && at(j) != U'"')
                    ++j;
                // The closing quote belongs to the span; an unclosed quote runs to the end of the
                // line. "%" and "@" inside quotes are therefore not coloured on their own.
                const int end = j < n ? j + 1 : n;
                add(i, end - i, ScriptToken::kQuoted);
                i = end;
            } else if (c == U'%' && engine::VarSlot(at(i + 1)) != 0) {
                // A "%" with no variable name after it ends up in the last branch and stays plain.
                add(i, 2, ScriptToken::kVariable);
                i += 2;
            } else if (c == U'@') {
                i = call(i);
            } else {
                ++i;
            }
        }
    }

    // "@" characters "(": the name runs to the first "(" after the character that follows the
    // "@"; no "(" before the line's last character is a syntax error.
    int call(int at_) {
        // A "(" beyond the stretch the engine reads does not count.
        const int n = std::min<int>(static_cast<int>(text_.size()), kReadLength);
        int paren = at_ + 2;
        while (paren < n && at(paren) != U'(')
            ++paren;
        // In "@A(1" the "(" is at 2, below n - 1 = 3, so the call stands; in "@A(" 2 is not below
        // 2, so it is an error.
        if (paren >= n - 1) {
            int end = at_ + 1;
            while (end < static_cast<int>(text_.size()) && at(end) != engine::kBlank &&
                   at(end) != U',')
                ++end;
            // The error ends at the next blank or comma, so the scan goes on with the next
            // parameter: "@AB,1" marks three characters.
            add(at_, end - at_, ScriptToken::kError);
            return end;
        }
        const std::u32string_view name(text_.data() + at_ + 1,
                                       static_cast<std::size_t>(paren - at_ - 1));
        int number = 0;
        const bool known = functions::LookupFunction(name, number);
        add(at_, paren - at_, known ? ScriptToken::kFunction : ScriptToken::kError);
        // Resuming just after the "(" leaves the arguments to the loop in parameters(), which
        // gives a nested call its own span.
        return paren + 1;
    }

    std::u32string text_;
    std::vector<int> offsets_;
    std::vector<ScriptSpan> spans_;
};

}  // namespace

std::vector<ScriptSpan> ScanScriptLine(const QString& line) {
    return Scanner(line).scan();
}

// The application object must exist by now: its palette is read and the filter is installed on it.
ScriptHighlighter::ScriptHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document), dark_(DarkPalette(QGuiApplication::palette())) {
    // The desktop's palette may change while the program runs (a dark theme switched on).
    qApp->installEventFilter(this);
}

bool ScriptHighlighter::DarkPalette(const QPalette& palette) {
    // Lightness runs from 0 to 255, so 128 splits it in the middle: white gives 255, a grey of
    // 0x202020 gives 32.
    return palette.color(QPalette::Base).lightness() < 128;
}

bool ScriptHighlighter::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application object sees the events of its other objects too, hence the test
    // of watched.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = DarkPalette(QGuiApplication::palette());
        // Colouring the whole document again is costly, so a palette change that stays on the same
        // side does nothing.
        if (dark != dark_) {
            dark_ = dark;
            rehighlight();
        }
    }
    return QSyntaxHighlighter::eventFilter(watched, event);
}

QTextCharFormat ScriptHighlighter::FormatOf(ScriptToken token, bool dark) {
    // On a dark base the same hues, light enough to read.
    auto colour = [dark](QRgb light, QRgb onDark) { return QColor(dark ? onDark : light); };
    QTextCharFormat f;
    switch (token) {
        case ScriptToken::kCommand:
            f.setForeground(colour(0x003399, 0x7fb2ff));
            f.setFontWeight(QFont::Bold);
            break;
        case ScriptToken::kLabel:
            f.setForeground(colour(0x880088, 0xe08ee0));
            f.setFontWeight(QFont::Bold);
            break;
        case ScriptToken::kComment:
            f.setForeground(colour(0x6a737d, 0x9da5ae));
            f.setFontItalic(true);
            break;
        case ScriptToken::kVariable:
            f.setForeground(colour(0x008080, 0x4fd1d1));
            break;
        case ScriptToken::kFunction:
            f.setForeground(colour(0x007300, 0x7ee07e));
            break;
        case ScriptToken::kQuoted:
            f.setForeground(colour(0xa31515, 0xf28b82));
            break;
        case ScriptToken::kError:
            f.setForeground(colour(0xcc0000, 0xff6b6b));
            f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            f.setUnderlineColor(colour(0xcc0000, 0xff6b6b));
            break;
    }
    return f;
}

void ScriptHighlighter::highlightBlock(const QString& text) {
    // One format per token and palette, made once.
    auto formats = [](bool dark) {
        // Indexed by the value of ScriptToken: a new token needs a larger size here and in the
        // loop and tables below, or the lookup runs past the array.
        std::array<QTextCharFormat, 7> f;
        for (int t = 0; t < 7; ++t)
            f[static_cast<std::size_t>(t)] = FormatOf(static_cast<ScriptToken>(t), dark);
        return f;
    };
    static const std::array<QTextCharFormat, 7> kLight = formats(false);
    static const std::array<QTextCharFormat, 7> kDark = formats(true);
    const std::array<QTextCharFormat, 7>& use = dark_ ? kDark : kLight;
    for (const ScriptSpan& s : ScanScriptLine(text))
        setFormat(s.start, s.length, use[static_cast<std::size_t>(s.token)]);
}

}  // namespace brenvik::ide
