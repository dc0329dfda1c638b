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

namespace brenvik::ide {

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
    void changeEvent(QEvent* event) override;

  private:
    void newLineWithIndent();
    void applyZoom();

    QFont base_;
    int zoom_ = 0;
    bool zooming_ = false;
};

}  // namespace brenvik::ide
