/*
 * Draws a strip of line numbers and marks in the editor's left margin and turns clicks into line
 * numbers. Painting, hit testing and lineRect share one walk over the visible blocks, so a click
 * finds the line that is drawn there. The width follows the digit count and the font: a change of
 * either sets the margin again and then the geometry, while a resize only places the widget anew.
 * followDocument must run again when the editor gets another document, because the edit signal
 * comes from the document and not from the editor.
 */
#include "ide/script_gutter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace brenvik::ide {
namespace {

constexpr int kMinDigits = 3;
constexpr int kPadding = 4;

// The editor keeps its viewport margins to itself (they are protected in the scroll area); the
// gutter reaches them through a pointer to the member, which a derived name may hand out.
struct MarginAccess : QPlainTextEdit {
    using QPlainTextEdit::setViewportMargins;
};

void SetLeftMargin(QPlainTextEdit* editor, int width) {
    // setViewportMargins is overloaded, and the cast picks the form with four ints. The
    // using-declaration leaves the function a member of QAbstractScrollArea, so the pointer works
    // on any editor, not just on a MarginAccess.
    const auto set = static_cast<void (QAbstractScrollArea::*)(int, int, int, int)>(
        &MarginAccess::setViewportMargins);
    (editor->*set)(width, 0, 0, 0);
}

}  // namespace

ScriptGutter::ScriptGutter(QPlainTextEdit* editor, std::function<int()> breakLine)
    : QWidget(editor), editor_(editor), breakLine_(std::move(breakLine)) {
    setObjectName(QStringLiteral("scriptGutter"));
    setFont(editor->font());
    setCursor(Qt::PointingHandCursor);
    connect(editor, &QPlainTextEdit::blockCountChanged, this, &ScriptGutter::updateWidth);
    connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0) {
            // Shifting the pixels already drawn leaves only the uncovered strip to paint.
            scroll(0, dy);
        } else {
            update(0, rect.y(), width(), rect.height());
        }
    });
    followDocument();
    editor->installEventFilter(this);
    updateWidth();
    place();
    show();
}

void ScriptGutter::followDocument() {
    // An edit moves lines under the marks of Check Script: they go until the next check.
    disconnect(contentsChange_);
    contentsChange_ = connect(editor_->document(), &QTextDocument::contentsChange, this,
                              [this](int, int removed, int added) {
                                  if ((removed != 0 || added != 0) && !checkedLines_.isEmpty())
                                      setCheckedLines({});
                              });
    // Line numbers found in the previous document mean nothing in this one.
    setCheckedLines({});
    updateWidth();
    update();
}

int ScriptGutter::markWidth() const {
    return fontMetrics().height();
}

QSize ScriptGutter::sizeHint() const {
    int digits = 1;
    // 1234 lines are divided three times, giving 4 digits; 99 lines give 2, raised to the minimum
    // of 3, so the margin keeps its width up to 999 lines.
    for (int n = std::max(1, editor_->blockCount()); n >= 10; n /= 10)
        ++digits;
    digits = std::max(digits, kMinDigits);
    return {markWidth() + kPadding + digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) +
                kPadding,
            0};
}

void ScriptGutter::updateWidth() {
    // The margin and the widget take the same width; changing only one would cover text or leave a
    // gap.
    SetLeftMargin(editor_, sizeHint().width());
    place();
}

void ScriptGutter::place() {
    const QRect cr = editor_->contentsRect();
    setGeometry(cr.left(), cr.top(), sizeHint().width(), cr.height());
}

bool ScriptGutter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::FontChange) {
            // The font comes first, as sizeHint measures with the gutter's own font.
            setFont(editor_->font());
            updateWidth();
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Calls visit(line, top, height) for the lines in view, top to bottom, in gutter coordinates.
template <class Visit>
void ScriptGutter::forEachVisibleLine(Visit visit) const {
    // cursorRect answers in viewport coordinates; viewTop shifts them into the gutter's.
    const int viewTop = editor_->viewport()->geometry().top() - geometry().top();
    const int viewHeight = editor_->viewport()->height();
    // Starting at the block in the viewport's top left corner avoids walking all the lines above
    // it. Its top may be negative when its first rows are scrolled out.
    QTextBlock block = editor_->cursorForPosition(QPoint(0, 0)).block();
    while (block.isValid()) {
        if (block.isVisible()) {
            const QRect r = editor_->cursorRect(QTextCursor(block));
            if (r.top() > viewHeight) break;
            // A wrapped line counts with all its rows; a block without a layout yet falls back to
            // the caret's height.
            const int height = block.layout() != nullptr && block.layout()->lineCount() > 0
                                   ? static_cast<int>(block.layout()->boundingRect().height())
                                   : r.height();
            if (!visit(block.blockNumber(), viewTop + r.top(), std::max(height, r.height()))) {
                return;
            }
        }
        block = block.next();
    }
}

int ScriptGutter::lineAt(int y) const {
    int found = -1;
    forEachVisibleLine([&](int line, int top, int height) {
        // The bottom edge is excluded: top 20 and height 16 cover 20 to 35, and 36 belongs to the
        // next line.
        if (y >= top && y < top + height) {
            found = line;
            return false;
        }
        return true;
    });
    return found;
}

QRect ScriptGutter::lineRect(int line) const {
    QRect rect;
    forEachVisibleLine([&](int l, int top, int height) {
        if (l != line) return true;
        rect = QRect(0, top, width(), height);
        return false;
    });
    return rect;
}

void ScriptGutter::setCheckedLines(const QList<int>& lines) {
    checkedLines_ = lines;
    update();
}

void ScriptGutter::setPausedLine(int line) {
    if (line == pausedLine_) return;
    pausedLine_ = line;
    update();
}

void ScriptGutter::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);
    const int mark = markWidth();
    const QColor numberColor = palette().color(QPalette::PlaceholderText);
    // Asked once per paint, so every line is compared with the same value. The function must not
    // be empty, or the call throws.
    const int breakLine = breakLine_();
    forEachVisibleLine([&](int line, int top, int height) {
        // Lines come top to bottom, so the first one below the area to repaint ends the walk,
        // while one above it is only skipped.
        if (top > event->rect().bottom()) return false;
        if (top + height < event->rect().top()) return true;
        const QRectF markRect(2, top + (height - mark) / 2.0 + 1, mark - 2, mark - 2);
        if (line == breakLine) {
            p.setPen(QPen(QColor(0xcc, 0x00, 0x00), 1.5));
            p.setBrush(line == 0 ? Qt::NoBrush : QBrush(QColor(0xcc, 0x00, 0x00)));
            p.drawEllipse(markRect.adjusted(1, 1, -1, -1));
        }
        // Drawn after the breakpoint, so the arrow lies on top when both are on one line.
        if (line == pausedLine_) {
            QPainterPath arrow;
            arrow.moveTo(markRect.left() + 1, markRect.top() + 1);
            arrow.lineTo(markRect.right(), markRect.center().y());
            arrow.lineTo(markRect.left() + 1, markRect.bottom() - 1);
            arrow.closeSubpath();
            p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
            p.setBrush(QColor(0xff, 0xcc, 0x00));
            p.drawPath(arrow);
        }
        if (checkedLines_.contains(line)) {
            // Filled before the number is drawn, which it would otherwise hide, and right of the
            // mark column.
            p.fillRect(QRect(mark, top, width() - mark, height), QColor(0xff, 0xd8, 0xa8));
        }
        p.setPen(numberColor);
        p.drawText(QRect(mark + kPadding, top, width() - mark - 2 * kPadding, height),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
        return true;
    });
}

void ScriptGutter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int line = lineAt(event->position().toPoint().y());
    if (line >= 0) emit lineClicked(line);
}

}  // namespace brenvik::ide
