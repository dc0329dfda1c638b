// Syntax highlighting of scripts, with the words of the engine's own tables: command words,
// labels, REM lines, variables, @ function names, quoted texts, and a command word the command
// table does not accept marked as an error. Colours and weights only: the text keeps the
// editor's font.
#pragma once

#include <QPalette>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

namespace brenvik::ide {

enum class ScriptToken { kCommand, kLabel, kComment, kVariable, kFunction, kQuoted, kError };

struct ScriptSpan {
    int start;  // in UTF-16 units of the line, as QString counts
    int length;
    ScriptToken token;
    friend bool operator==(const ScriptSpan&, const ScriptSpan&) = default;
};

// The spans of one line, in order, as the run loop and the parameter evaluator read it: the
// command word (or "%X" of an assignment), then in the parameters the quoted stretches, the
// variables and the @ calls (a name the function table does not accept, or one without its
// "(", is an error). A label line and a REM line are one span each.
std::vector<ScriptSpan> ScanScriptLine(const QString& line);

class ScriptHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT

  public:
    explicit ScriptHighlighter(QTextDocument* document);

    // The format of a token on a light base, or on a dark one (the desktop's dark palette).
    static QTextCharFormat FormatOf(ScriptToken token, bool dark = false);
    // Whether a palette's base (the editor's background) is dark.
    static bool DarkPalette(const QPalette& palette);
    bool dark() const { return dark_; }

  protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool dark_;
};

}  // namespace brenvik::ide
