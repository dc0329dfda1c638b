// The editor's gutter: line numbers, the breakpoint mark and the mark of the line at which a
// stopped run continues. A small widget of its own beside the editor's text, painted from the
// editor's layout; a click on a line asks for the breakpoint there.
#pragma once

#include <QList>
#include <QWidget>
#include <functional>

class QPlainTextEdit;

namespace brenvik::ide {

class ScriptGutter final : public QWidget {
    Q_OBJECT

  public:
    // Becomes a child of editor, in a margin it makes at the left of the editor's text.
    // breakLine tells the breakpoint's 0-based line (-1 for none) whenever the gutter paints: it
    // is the run state's, which New and Open reset. A breakpoint on the first line, which never
    // stops a run, is drawn as a ring.
    ScriptGutter(QPlainTextEdit* editor, std::function<int()> breakLine);

    // The line at which a stopped run continues, -1 for none.
    void setPausedLine(int line);
    int pausedLine() const { return pausedLine_; }

    // The lines (0-based) where Check Script found something; their numbers stand on a marked
    // background until the text is next edited.
    void setCheckedLines(const QList<int>& lines);
    const QList<int>& checkedLines() const { return checkedLines_; }

    // The 0-based line shown at y of the gutter, or -1 below the last line.
    int lineAt(int y) const;
    // Where line is drawn in the gutter: its top and height; a null rectangle when it is out of
    // view.
    QRect lineRect(int line) const;

    QSize sizeHint() const override;

    // The editor shows another document: the gutter follows its edits from now on.
    void followDocument();

  signals:
    void lineClicked(int line);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    template <class Visit>
    void forEachVisibleLine(Visit visit) const;
    int markWidth() const;
    void updateWidth();
    void place();

    QPlainTextEdit* editor_;
    std::function<int()> breakLine_;
    int pausedLine_ = -1;
    QList<int> checkedLines_;
    QMetaObject::Connection contentsChange_;
};

}  // namespace brenvik::ide
