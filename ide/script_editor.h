// The script editor mmScript: a plain-text editor with what script authors expect of one.
//
// Pasting or dropping asks nothing of a clipboard that holds no data (a fresh X session, or a
// clipboard a script cleared): nothing is inserted. No key combination with Ctrl, Alt or Meta
// types text; the menus' Alt+letter keys are left to the main window's menu bar. Return keeps
// the indent of the line; Tab and Shift+Tab indent and unindent the selected lines; the zoom
// changes the font's size without changing the font that the settings keep.
#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <optional>

class QCompleter;

namespace brenvik::ide {

class HelpIndex;

// The indent that Tab adds to each selected line and Shift+Tab takes away.
inline constexpr char kIndentUnit[] = "  ";

class ScriptEditor final : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit ScriptEditor(QWidget* parent = nullptr);

    // Indents (or unindents) every line the selection touches by kIndentUnit; a tab or up to
    // two blanks come off on unindent.
    void indentSelection(bool in);
    // Puts "REM " before every selected line, or takes it off when every one of them has it.
    void toggleComment();
    // The caret to the start of the 1-based line (clamped to the text).
    void goToLine(int line);

    // The lines that belong with the caret's line (IF, ELSE and END; REPEAT and UNTIL; a label
    // and its jumps) stand on a marked background; an unbalanced one on a red one. Kept as the
    // caret moves, for scripts of up to kMatchedLines lines.
    static constexpr int kMatchedLines = 20000;
    const QList<int>& matchedLines() const { return matched_; }
    bool unbalanced() const { return unbalanced_; }

    // Completion (Ctrl+Space): the word before the caret completed to a command word, an @
    // function, a label after GOTO or GOSUB, or a variable in use; one candidate is inserted at
    // once, several are offered in a list. The call tip of the word inserted shows below the
    // caret (callTip() keeps it).
    void complete();
    QCompleter* completer() const { return completer_; }
    QString callTip() const { return callTip_; }

    // The value of a variable (%1..%9, %A..%Z) when the mouse rests on it: value gives it, or
    // nothing for a variable that is not set.
    void setVariableValue(std::function<std::optional<QString>(QChar)> value) {
        value_ = std::move(value);
    }
    // The tip for the word at pos of the viewport: "%A = text", or empty.
    QString variableTipAt(const QPoint& pos) const;

    // Zoom: steps of one point from the base size; 0 is the font set last.
    void zoomBy(int steps);
    void resetZoom();
    int zoomSteps() const { return zoom_; }
    // The font without the zoom (the one the settings keep): the one set last with setFont.
    QFont baseFont() const { return base_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void newLineWithIndent();
    void updateBlockMatch();
    void insertCompletion(const QString& word);
    void applyZoom();

    QFont base_;
    int zoom_ = 0;
    bool zooming_ = false;
    QList<int> matched_;
    QCompleter* completer_ = nullptr;
    std::function<std::optional<QString>(QChar)> value_;
    std::shared_ptr<const HelpIndex> reference_;
    int completionStart_ = 0;
    QString callTip_;
    std::vector<std::pair<QString, QString>> tips_;
    bool unbalanced_ = false;
};

}  // namespace brenvik::ide
